#pragma once
// The engine's side of the video driver: loading the plug-in from
// system/video/, switching resolutions, presenting frames, and calls into the
// driver's entry points. Everything that draws on the screen goes through here.
#include "common/Rect.h"
#include "drivers/video/VideoDriverApi.h"

#include <string>
#include <vector>

namespace talvex::platform {
class PlatformWindow;
} // namespace talvex::platform

namespace talvex::graphics {

struct VideoSettings;

bool LoadVideoDriver(platform::PlatformWindow* window, const VideoSettings& config);
// Safe to call when no driver is loaded.
void UnloadVideoDriver();
bool IsVideoDriverLoaded();
// Ends the program with "Could not switch resolutions" when the driver refuses.
void SwitchResolution(int width, int height);
// The same, with `detail` as a second line of the message (what asked for
// the size, and which sizes there are).
void SwitchResolution(int width, int height, const std::string& detail);
// Counts frames; every 8th (the first included) dispatches pending messages.
void PresentFrame();
int ScreenWidth();
int ScreenHeight();
int DefaultScreenWidth();
int DefaultScreenHeight();

// Sets the caption of the window the driver draws in (UTF-8).
void SetScreenCaption(const std::string& caption);
// Switches a windowed driver between window and full screen (Alt+Enter);
// nothing for drivers without a window.
void ToggleVideoFullscreen();
// Shows the last presented frame again, for a window whose contents the
// window system lost or never showed (it was exposed); nothing for drivers
// without a window.
void RepaintVideoWindow();
// True when the loaded driver shows a window, and so needs a display.
bool VideoDriverNeedsDisplay();
// Test support: what the driver's window shows, when the driver can read it
// back. `pixels` gets width × height RGBA pixels.
bool ReadVideoWindowPixels(std::vector<RGBA>& pixels, int& width, int& height);

} // namespace talvex::graphics

// Calls into the loaded driver. Image calls accept nullptr and do nothing.
namespace talvex::video {
void FlipScreen();
void SetClippingRectangle(int x, int y, int width, int height);
void GetClippingRectangle(int* x, int* y, int* width, int* height);
// The same calls with the rectangle as one value.
Rect ClippingRectangle();
inline void SetClippingRectangle(const Rect& clip) {
    SetClippingRectangle(clip.x, clip.y, clip.width, clip.height);
}
void ApplyColorMask(RGBA color);
// Whether the driver has the optional ApplyColorMaskToRectangle; without it
// ApplyColorMaskToRectangle does nothing.
bool CanMaskRectangles();
void ApplyColorMaskToRectangle(int x, int y, int width, int height, RGBA color);
inline void ApplyColorMaskToRectangle(const Rect& area, RGBA color) {
    ApplyColorMaskToRectangle(area.x, area.y, area.width, area.height, color);
}
Image CreateImage(int width, int height, const RGBA* pixels);
Image GrabImage(int x, int y, int width, int height);
void DestroyImage(Image image);
void BlitImage(Image image, int x, int y);
// BlitImage of each entry in order; one call into drivers that take lists.
void BlitImages(const ImageBlit* blits, int count);
int GetImageWidth(Image image);
int GetImageHeight(Image image);
RGBA* LockImage(Image image);
void UnlockImage(Image image);
void DirectBlit(int x, int y, int width, int height, const RGBA* pixels, int mode);
} // namespace talvex::video

namespace talvex::graphics {

// Owner of a driver image: destroys it through the driver.
class ImageHandle {
public:
    ImageHandle() = default;
    explicit ImageHandle(video::Image image) : image_(image) {}
    ~ImageHandle() { reset(); }
    ImageHandle(const ImageHandle&) = delete;
    ImageHandle& operator=(const ImageHandle&) = delete;
    ImageHandle(ImageHandle&& other) noexcept : image_(other.release()) {}
    ImageHandle& operator=(ImageHandle&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    video::Image get() const { return image_; }
    explicit operator bool() const { return image_ != nullptr; }
    video::Image release() {
        video::Image image = image_;
        image_ = nullptr;
        return image;
    }
    void reset(video::Image image = nullptr) {
        if (image_)
            video::DestroyImage(image_);
        image_ = image;
    }

private:
    video::Image image_ = nullptr;
};

} // namespace talvex::graphics
