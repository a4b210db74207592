#pragma once
// The engine's side of the video driver: loading the plug-in from
// system/video/, switching resolutions, presenting frames, and calls into the
// driver's entry points. Everything that draws on the screen goes through here.
#include "drivers/video/VideoDriverApi.h"

#include <vector>

struct VideoSettings;
class PlatformWindow;

bool LoadVideoDriver(PlatformWindow* window, const VideoSettings& config);
// Safe to call when no driver is loaded.
void UnloadVideoDriver();
bool IsVideoDriverLoaded();
// Ends the program with "Could not switch resolutions" when the driver refuses.
void SwitchResolution(int width, int height);
// Counts frames; every 8th (the first included) dispatches pending messages.
void PresentFrame();
int ScreenWidth();
int ScreenHeight();
int DefaultScreenWidth();
int DefaultScreenHeight();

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
bool ReadVideoWindowPixels(std::vector<talvex::RGBA>& pixels, int& width, int& height);

// Calls into the loaded driver. Image calls accept nullptr and do nothing.
namespace talvex::video {
void FlipScreen();
void SetClippingRectangle(int x, int y, int width, int height);
void GetClippingRectangle(int* x, int* y, int* width, int* height);
void ApplyColorMask(talvex::RGBA color);
// Whether the driver has the optional ApplyColorMaskToRectangle; without it
// ApplyColorMaskToRectangle does nothing.
bool CanMaskRectangles();
void ApplyColorMaskToRectangle(int x, int y, int width, int height, talvex::RGBA color);
talvex::video::Image CreateImage(int width, int height, const talvex::RGBA* pixels);
talvex::video::Image GrabImage(int x, int y, int width, int height);
void DestroyImage(talvex::video::Image image);
void BlitImage(talvex::video::Image image, int x, int y);
// BlitImage of each entry in order; one call into drivers that take lists.
void BlitImages(const talvex::video::ImageBlit* blits, int count);
int GetImageWidth(talvex::video::Image image);
int GetImageHeight(talvex::video::Image image);
talvex::RGBA* LockImage(talvex::video::Image image);
void UnlockImage(talvex::video::Image image);
void DirectBlit(int x, int y, int width, int height, const talvex::RGBA* pixels, int mode);
} // namespace talvex::video

// Owner of a driver image: destroys it through the driver.
class ImageHandle {
public:
    ImageHandle() = default;
    explicit ImageHandle(talvex::video::Image image) : image_(image) {}
    ~ImageHandle() { reset(); }
    ImageHandle(const ImageHandle&) = delete;
    ImageHandle& operator=(const ImageHandle&) = delete;
    ImageHandle(ImageHandle&& other) noexcept : image_(other.release()) {}
    ImageHandle& operator=(ImageHandle&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    talvex::video::Image get() const { return image_; }
    explicit operator bool() const { return image_ != nullptr; }
    talvex::video::Image release() {
        talvex::video::Image image = image_;
        image_ = nullptr;
        return image;
    }
    void reset(talvex::video::Image image = nullptr) {
        if (image_)
            talvex::video::DestroyImage(image_);
        image_ = image;
    }

private:
    talvex::video::Image image_ = nullptr;
};
