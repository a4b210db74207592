/*
 * Loads the video driver from a shared library, keeps its entry points in one static VideoState
 * and forwards the program's drawing calls to them. The graphics functions manage the driver's
 * life, the screen size and the frame; the video functions are thin wrappers that look the driver
 * up through Driver() on each call and do nothing, or return zero or null, when none is loaded.
 * LoadVideoDriver must succeed before anything is drawn. Each failure path goes through
 * ForgetDriver, so a half-started driver is never left in the state.
 */
#include "graphics/VideoDriver.h"

#include "common/MemoryGate.h"
#include "graphics/VideoSettings.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/SharedLibrary.h"
#include "platform/Window.h"

#include <climits>
#include <cstdio>
#include <filesystem>

namespace talvex {

// The loaded driver, shared by the graphics functions and the calls into it.
namespace {

// The loaded plug-in and one pointer per entry point, named as the entry
// point. All pointers are set while `library` is open and cleared with it.
struct LoadedDriver {
    platform::SharedLibrary library;
// The entry point list is expanded twice, here to declare the pointers and in MissingEntryPoint to
// fill them, so both follow from one entry in the list.
#define TALVEX_VIDEO_POINTER(need, result, name, parameters) video::name##Fn name = nullptr;
    TALVEX_VIDEO_ENTRY_POINTS(TALVEX_VIDEO_POINTER)
#undef TALVEX_VIDEO_POINTER
};

// `width` and `height` are zero until a driver has started and again once it is forgotten. The
// window and the default size outlive the driver; the window is needed again when the resolution
// changes.
struct VideoState {
    LoadedDriver driver;
    platform::PlatformWindow* window = nullptr;
    int width = 0;
    int height = 0;
    int defaultWidth = 0;
    int defaultHeight = 0;
    uint32_t presentedFrames = 0;
};

// Built on first use, so code running during static initialization can call in here too.
VideoState& State() {
    static VideoState state;
    return state;
}

// Null unless the library is open. Callers still have to test the pointers of optional entry
// points.
LoadedDriver* Driver() {
    VideoState& state = State();
    return state.driver.library.IsOpen() ? &state.driver : nullptr;
}

constexpr bool Required = true;
constexpr bool Optional = false;

// Writes null to `out` when the symbol is absent, which is how an optional entry point is later
// recognised as missing.
template <typename Fn>
bool Resolve(const platform::SharedLibrary& library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(library.Symbol(name));
    return out != nullptr;
}

// The first entry point every driver must export that `d` lacks; null when
// it has them all. Every entry point is looked up.
const char* MissingEntryPoint(LoadedDriver& d) {
    const char* missing = nullptr;
// Resolve stands first in the condition so that it runs for each entry point, even after one was
// found missing. An absent optional one is left null and not reported.
#define TALVEX_VIDEO_RESOLVE(need, result, name, parameters)                                       \
    if (!Resolve(d.library, #name, d.name) && need && !missing)                                    \
        missing = #name;
    TALVEX_VIDEO_ENTRY_POINTS(TALVEX_VIDEO_RESOLVE)
#undef TALVEX_VIDEO_RESOLVE
    return missing;
}

// The mouse mapping is a function inside the library, so it must be withdrawn before the library
// is let go.
void ForgetDriver() {
    platform::SetMousePositionMapping(nullptr);
    State().driver = LoadedDriver();
    State().width = 0;
    State().height = 0;
}

} // namespace

} // namespace talvex

namespace talvex::graphics {

// A driver already loaded is closed first, even if the new settings name none. The steps then run
// in order: open, resolve, set options, start, and publish the size and mouse mapping. A failure
// returns false with no driver loaded.
bool LoadVideoDriver(platform::PlatformWindow* window, const VideoSettings& config) {
    UnloadVideoDriver();
    VideoState& state = State();
    LoadedDriver& driver = state.driver;
    if (config.driver.empty())
        return false;
    // Start-up's message says only that video failed; this line says which
    // file was tried and why.
    std::string path = config.driverDirectory + "/" + config.driver;
    // The error code overload does not throw. If the current directory cannot be read it yields an
    // empty path, and the relative path is tried as it is.
    std::error_code error;
    if (path[0] != '/')
        path = (std::filesystem::current_path(error) / path).string();
    if (!driver.library.Open(path)) {
        // The reason is read before ForgetDriver, which replaces the library object holding it.
        std::fprintf(stderr, "video driver %s cannot be loaded: %s\n", path.c_str(),
                     driver.library.Error().c_str());
        ForgetDriver();
        return false;
    }
    if (const char* missing = MissingEntryPoint(driver)) {
        std::fprintf(stderr, "video driver %s lacks the entry point %s\n", path.c_str(), missing);
        ForgetDriver();
        return false;
    }
    state.window = window;
    state.defaultWidth = config.defaultWidth;
    state.defaultHeight = config.defaultHeight;
    if (driver.SetVideoDriverOptions)
        driver.SetVideoDriverOptions(config.scale, config.fullscreen ? 1 : 0);
    if (!driver.InitVideoDriver(platform::NativeWindowHandle(window), config.defaultWidth,
                                config.defaultHeight)) {
        std::fprintf(stderr, "video driver %s could not start at %d x %d\n", path.c_str(),
                     config.defaultWidth, config.defaultHeight);
        // CloseVideoDriver is not called here, because the driver never started.
        ForgetDriver();
        return false;
    }
    state.width = config.defaultWidth;
    state.height = config.defaultHeight;
    platform::SetMousePositionMapping(driver.WindowToScreen);
    return true;
}

// The driver closes itself while its code is still loaded. With none loaded this only resets the
// state, so calling it twice does no harm.
void UnloadVideoDriver() {
    if (LoadedDriver* driver = Driver())
        driver->CloseVideoDriver();
    ForgetDriver();
}

bool IsVideoDriverLoaded() {
    return Driver() != nullptr;
}

void SwitchResolution(int width, int height) {
    SwitchResolution(width, height, "");
}

// The driver is closed and started again in the same window, while its library stays open, so the
// entry points and the mouse mapping remain valid. Asking for the current size does nothing.
// Having no driver counts as a failure, just as a refused size does, and ends in QuitWithError.
void SwitchResolution(int width, int height, const std::string& detail) {
    VideoState& state = State();
    LoadedDriver* driver = Driver();
    if (driver && width == state.width && height == state.height)
        return;
    bool switched = false;
    if (driver) {
        driver->CloseVideoDriver();
        switched =
            driver->InitVideoDriver(platform::NativeWindowHandle(state.window), width, height);
    }
    if (!switched) {
        ForgetDriver();
        platform::QuitWithError("Could not switch resolutions" +
                                (detail.empty() ? std::string() : "\n" + detail));
    }
    state.width = width;
    state.height = height;
}

void PresentFrame() {
    VideoState& state = State();
    // Messages are handled on the first frame and every eighth after it: 0, 8, 16. The counter
    // wraps at a multiple of 8, which keeps the rhythm.
    if (state.presentedFrames++ % 8 == 0)
        platform::DispatchPendingMessages();
    // Looked up after the messages, since handling one may change the driver. The frame is
    // reported below even when nothing was flipped.
    if (LoadedDriver* driver = Driver())
        driver->FlipScreen();
    platform::OnFramePresented();
}

int ScreenWidth() {
    return State().width;
}
int ScreenHeight() {
    return State().height;
}
int DefaultScreenWidth() {
    return State().defaultWidth;
}
int DefaultScreenHeight() {
    return State().defaultHeight;
}

void SetScreenCaption(const std::string& caption) {
    platform::SetWindowCaption(State().window, caption);
}

void ToggleVideoFullscreen() {
    LoadedDriver* driver = Driver();
    if (driver && driver->ToggleFullscreen)
        driver->ToggleFullscreen();
}

void RepaintVideoWindow() {
    LoadedDriver* driver = Driver();
    if (driver && driver->RepaintWindow)
        driver->RepaintWindow();
}

// False when the driver lacks this optional entry point, as well as when there is no driver.
bool VideoDriverNeedsDisplay() {
    LoadedDriver* driver = Driver();
    return driver && driver->NeedsDisplay && driver->NeedsDisplay();
}

// Asks twice: first with no buffer to learn the size, then with one of that size. A false result
// may leave `pixels` and the sizes changed.
bool ReadVideoWindowPixels(std::vector<RGBA>& pixels, int& width, int& height) {
    LoadedDriver* driver = Driver();
    if (!driver || !driver->ReadWindowPixels)
        return false;
    width = 0;
    height = 0;
    // The division keeps width * height within an int for the second call. For 50000 x 50000,
    // INT_MAX / 50000 is 42949, so the picture is refused.
    if (!driver->ReadWindowPixels(nullptr, 0, &width, &height) || width <= 0 || height <= 0 ||
        width > INT_MAX / height)
        return false;
    pixels.assign(static_cast<size_t>(width) * height, RGBA());
    return driver->ReadWindowPixels(pixels.data(), width * height, &width, &height);
}

} // namespace talvex::graphics

namespace talvex::video {

// Only flips; unlike PresentFrame it neither handles messages nor reports the frame.
void FlipScreen() {
    if (LoadedDriver* d = Driver())
        d->FlipScreen();
}

void SetClippingRectangle(int x, int y, int width, int height) {
    if (LoadedDriver* d = Driver())
        d->SetClippingRectangle(x, y, width, height);
}

// Any of the pointers may be null. The driver still gets four real ones, and they are zeroed first
// so that the answer without a driver is an empty rectangle.
void GetClippingRectangle(int* x, int* y, int* width, int* height) {
    int ignored[4] = {0, 0, 0, 0};
    int* out[4] = {x ? x : &ignored[0], y ? y : &ignored[1], width ? width : &ignored[2],
                   height ? height : &ignored[3]};
    *out[0] = *out[1] = *out[2] = *out[3] = 0;
    if (LoadedDriver* d = Driver())
        d->GetClippingRectangle(out[0], out[1], out[2], out[3]);
}

Rect ClippingRectangle() {
    Rect clip;
    GetClippingRectangle(&clip.x, &clip.y, &clip.width, &clip.height);
    return clip;
}

void ApplyColorMask(RGBA color) {
    if (LoadedDriver* d = Driver())
        d->ApplyColorMask(color);
}

// Lets a caller choose another way, since ApplyColorMaskToRectangle silently does nothing when the
// driver lacks it.
bool CanMaskRectangles() {
    LoadedDriver* d = Driver();
    return d && d->ApplyColorMaskToRectangle;
}

void ApplyColorMaskToRectangle(int x, int y, int width, int height, RGBA color) {
    LoadedDriver* d = Driver();
    if (d && d->ApplyColorMaskToRectangle)
        d->ApplyColorMaskToRectangle(x, y, width, height, color);
}

namespace {
// The driver keeps a copy of the pixels; a game's memory limit may refuse
// it, and the image is then not made, as when the driver runs out.
bool AdmitImage(int width, int height) {
    if (width <= 0 || height <= 0)
        return true; // the driver refuses such sizes itself
    // Widened before multiplying, so large sides do not overflow an int.
    return AdmitAllocation(static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(RGBA));
}
} // namespace

// The memory limit is asked last, so no allocation is announced when there is no driver or no
// pixels.
Image CreateImage(int width, int height, const RGBA* pixels) {
    LoadedDriver* d = Driver();
    return d && pixels && AdmitImage(width, height) ? d->CreateImage(width, height, pixels)
                                                    : nullptr;
}

Image GrabImage(int x, int y, int width, int height) {
    LoadedDriver* d = Driver();
    return d && AdmitImage(width, height) ? d->GrabImage(x, y, width, height) : nullptr;
}

// An image released after its driver was unloaded is simply ignored, so handles may outlive the
// driver.
void DestroyImage(Image image) {
    LoadedDriver* d = Driver();
    if (d && image)
        d->DestroyImage(image);
}

void BlitImage(Image image, int x, int y) {
    LoadedDriver* d = Driver();
    if (d && image)
        d->BlitImage(image, x, y);
}

void BlitImages(const ImageBlit* blits, int count) {
    LoadedDriver* d = Driver();
    if (!d || !blits)
        return;
    // A driver with its own batch call gets the list untouched, null images included. Otherwise
    // the images are drawn one by one in list order, so later ones cover earlier ones, and null
    // ones are skipped.
    if (d->BlitImages) {
        d->BlitImages(blits, count);
        return;
    }
    for (int i = 0; i < count; ++i)
        if (blits[i].image)
            d->BlitImage(blits[i].image, blits[i].x, blits[i].y);
}

int GetImageWidth(Image image) {
    LoadedDriver* d = Driver();
    return d && image ? d->GetImageWidth(image) : 0;
}

int GetImageHeight(Image image) {
    LoadedDriver* d = Driver();
    return d && image ? d->GetImageHeight(image) : 0;
}

// Null without a driver or an image, so the result has to be tested before pixels are touched.
RGBA* LockImage(Image image) {
    LoadedDriver* d = Driver();
    return d && image ? d->LockImage(image) : nullptr;
}

void UnlockImage(Image image) {
    LoadedDriver* d = Driver();
    if (d && image)
        d->UnlockImage(image);
}

// `pixels` must hold width * height entries, row by row; only null is checked here.
void DirectBlit(int x, int y, int width, int height, const RGBA* pixels, int mode) {
    LoadedDriver* d = Driver();
    if (d && pixels)
        d->DirectBlit(x, y, width, height, pixels, mode);
}

} // namespace talvex::video
