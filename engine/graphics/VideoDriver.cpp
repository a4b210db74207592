#include "graphics/VideoDriver.h"

#include "graphics/VideoSettings.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/SharedLibrary.h"
#include "platform/Window.h"

#include <climits>

namespace {

// The loaded plug-in and its entry points. All pointers are set while
// `library` is open and cleared with it.
struct LoadedDriver {
    SharedLibrary library;
    talvex::video::InitVideoDriverFn init = nullptr;
    talvex::video::CloseVideoDriverFn close = nullptr;
    talvex::video::FlipScreenFn flipScreen = nullptr;
    talvex::video::SetClippingRectangleFn setClippingRectangle = nullptr;
    talvex::video::GetClippingRectangleFn getClippingRectangle = nullptr;
    talvex::video::ApplyColorMaskFn applyColorMask = nullptr;
    talvex::video::CreateImageFn createImage = nullptr;
    talvex::video::GrabImageFn grabImage = nullptr;
    talvex::video::DestroyImageFn destroyImage = nullptr;
    talvex::video::BlitImageFn blitImage = nullptr;
    talvex::video::GetImageWidthFn getImageWidth = nullptr;
    talvex::video::GetImageHeightFn getImageHeight = nullptr;
    talvex::video::LockImageFn lockImage = nullptr;
    talvex::video::UnlockImageFn unlockImage = nullptr;
    talvex::video::DirectBlitFn directBlit = nullptr;
    talvex::video::DirectGrabFn directGrab = nullptr;
    // Optional.
    talvex::video::SetVideoDriverOptionsFn setOptions = nullptr;
    talvex::video::ToggleFullscreenFn toggleFullscreen = nullptr;
    talvex::video::WindowToScreenFn windowToScreen = nullptr;
    talvex::video::ReadWindowPixelsFn readWindowPixels = nullptr;
    talvex::video::RepaintWindowFn repaintWindow = nullptr;
    talvex::video::NeedsDisplayFn needsDisplay = nullptr;
    talvex::video::ApplyColorMaskToRectangleFn applyColorMaskToRectangle = nullptr;
    talvex::video::BlitImagesFn blitImages = nullptr;
};

struct VideoState {
    LoadedDriver driver;
    PlatformWindow* window = nullptr;
    int width = 0;
    int height = 0;
    int defaultWidth = 0;
    int defaultHeight = 0;
    uint32_t presentedFrames = 0;
};

VideoState& State() {
    static VideoState state;
    return state;
}

LoadedDriver* Driver() {
    VideoState& state = State();
    return state.driver.library.IsOpen() ? &state.driver : nullptr;
}

template <typename Fn> bool Resolve(const SharedLibrary& library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(library.Symbol(name));
    return out != nullptr;
}

bool ResolveEntryPoints(LoadedDriver& d) {
    const SharedLibrary& l = d.library;
    bool all = Resolve(l, "InitVideoDriver", d.init) && Resolve(l, "CloseVideoDriver", d.close) &&
               Resolve(l, "FlipScreen", d.flipScreen) &&
               Resolve(l, "SetClippingRectangle", d.setClippingRectangle) &&
               Resolve(l, "GetClippingRectangle", d.getClippingRectangle) &&
               Resolve(l, "ApplyColorMask", d.applyColorMask) &&
               Resolve(l, "CreateImage", d.createImage) && Resolve(l, "GrabImage", d.grabImage) &&
               Resolve(l, "DestroyImage", d.destroyImage) && Resolve(l, "BlitImage", d.blitImage) &&
               Resolve(l, "GetImageWidth", d.getImageWidth) &&
               Resolve(l, "GetImageHeight", d.getImageHeight) &&
               Resolve(l, "LockImage", d.lockImage) && Resolve(l, "UnlockImage", d.unlockImage) &&
               Resolve(l, "DirectBlit", d.directBlit) && Resolve(l, "DirectGrab", d.directGrab);
    Resolve(l, "SetVideoDriverOptions", d.setOptions);
    Resolve(l, "ToggleFullscreen", d.toggleFullscreen);
    Resolve(l, "WindowToScreen", d.windowToScreen);
    Resolve(l, "ReadWindowPixels", d.readWindowPixels);
    Resolve(l, "RepaintWindow", d.repaintWindow);
    Resolve(l, "NeedsDisplay", d.needsDisplay);
    Resolve(l, "ApplyColorMaskToRectangle", d.applyColorMaskToRectangle);
    Resolve(l, "BlitImages", d.blitImages);
    return all;
}

void ForgetDriver() {
    SetMousePositionMapping(nullptr);
    State().driver = LoadedDriver();
    State().width = 0;
    State().height = 0;
}

} // namespace

bool LoadVideoDriver(PlatformWindow* window, const VideoSettings& config) {
    UnloadVideoDriver();
    VideoState& state = State();
    LoadedDriver& driver = state.driver;
    if (config.driver.empty() ||
        !driver.library.Open(config.driverDirectory + "/" + config.driver) ||
        !ResolveEntryPoints(driver)) {
        ForgetDriver();
        return false;
    }
    state.window = window;
    state.defaultWidth = config.defaultWidth;
    state.defaultHeight = config.defaultHeight;
    if (driver.setOptions)
        driver.setOptions(config.scale, config.fullscreen ? 1 : 0);
    if (!driver.init(NativeWindowHandle(window), config.defaultWidth, config.defaultHeight)) {
        ForgetDriver();
        return false;
    }
    state.width = config.defaultWidth;
    state.height = config.defaultHeight;
    SetMousePositionMapping(driver.windowToScreen);
    return true;
}

void UnloadVideoDriver() {
    if (LoadedDriver* driver = Driver())
        driver->close();
    ForgetDriver();
}

bool IsVideoDriverLoaded() {
    return Driver() != nullptr;
}

void SwitchResolution(int width, int height) {
    VideoState& state = State();
    LoadedDriver* driver = Driver();
    if (driver && width == state.width && height == state.height)
        return;
    bool switched = false;
    if (driver) {
        driver->close();
        switched = driver->init(NativeWindowHandle(state.window), width, height);
    }
    if (!switched) {
        ForgetDriver();
        QuitWithError("Could not switch resolutions");
    }
    state.width = width;
    state.height = height;
}

void PresentFrame() {
    VideoState& state = State();
    if (state.presentedFrames++ % 8 == 0)
        DispatchPendingMessages();
    if (LoadedDriver* driver = Driver())
        driver->flipScreen();
    OnFramePresented();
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

void ToggleVideoFullscreen() {
    LoadedDriver* driver = Driver();
    if (driver && driver->toggleFullscreen)
        driver->toggleFullscreen();
}

void RepaintVideoWindow() {
    LoadedDriver* driver = Driver();
    if (driver && driver->repaintWindow)
        driver->repaintWindow();
}

bool VideoDriverNeedsDisplay() {
    LoadedDriver* driver = Driver();
    return driver && driver->needsDisplay && driver->needsDisplay();
}

bool ReadVideoWindowPixels(std::vector<talvex::RGBA>& pixels, int& width, int& height) {
    LoadedDriver* driver = Driver();
    if (!driver || !driver->readWindowPixels)
        return false;
    width = 0;
    height = 0;
    if (!driver->readWindowPixels(nullptr, 0, &width, &height) || width <= 0 || height <= 0 ||
        width > INT_MAX / height)
        return false;
    pixels.assign(static_cast<size_t>(width) * height, talvex::RGBA());
    return driver->readWindowPixels(pixels.data(), width * height, &width, &height);
}

namespace talvex::video {

void FlipScreen() {
    if (LoadedDriver* d = Driver())
        d->flipScreen();
}

void SetClippingRectangle(int x, int y, int width, int height) {
    if (LoadedDriver* d = Driver())
        d->setClippingRectangle(x, y, width, height);
}

void GetClippingRectangle(int* x, int* y, int* width, int* height) {
    int ignored[4] = {0, 0, 0, 0};
    int* out[4] = {x ? x : &ignored[0], y ? y : &ignored[1], width ? width : &ignored[2],
                   height ? height : &ignored[3]};
    *out[0] = *out[1] = *out[2] = *out[3] = 0;
    if (LoadedDriver* d = Driver())
        d->getClippingRectangle(out[0], out[1], out[2], out[3]);
}

void ApplyColorMask(talvex::RGBA color) {
    if (LoadedDriver* d = Driver())
        d->applyColorMask(color);
}

bool CanMaskRectangles() {
    LoadedDriver* d = Driver();
    return d && d->applyColorMaskToRectangle;
}

void ApplyColorMaskToRectangle(int x, int y, int width, int height, talvex::RGBA color) {
    LoadedDriver* d = Driver();
    if (d && d->applyColorMaskToRectangle)
        d->applyColorMaskToRectangle(x, y, width, height, color);
}

talvex::video::Image CreateImage(int width, int height, const talvex::RGBA* pixels) {
    LoadedDriver* d = Driver();
    return d && pixels ? d->createImage(width, height, pixels) : nullptr;
}

talvex::video::Image GrabImage(int x, int y, int width, int height) {
    LoadedDriver* d = Driver();
    return d ? d->grabImage(x, y, width, height) : nullptr;
}

void DestroyImage(talvex::video::Image image) {
    LoadedDriver* d = Driver();
    if (d && image)
        d->destroyImage(image);
}

void BlitImage(talvex::video::Image image, int x, int y) {
    LoadedDriver* d = Driver();
    if (d && image)
        d->blitImage(image, x, y);
}

void BlitImages(const talvex::video::ImageBlit* blits, int count) {
    LoadedDriver* d = Driver();
    if (!d || !blits)
        return;
    if (d->blitImages) {
        d->blitImages(blits, count);
        return;
    }
    for (int i = 0; i < count; ++i)
        if (blits[i].image)
            d->blitImage(blits[i].image, blits[i].x, blits[i].y);
}

int GetImageWidth(talvex::video::Image image) {
    LoadedDriver* d = Driver();
    return d && image ? d->getImageWidth(image) : 0;
}

int GetImageHeight(talvex::video::Image image) {
    LoadedDriver* d = Driver();
    return d && image ? d->getImageHeight(image) : 0;
}

talvex::RGBA* LockImage(talvex::video::Image image) {
    LoadedDriver* d = Driver();
    return d && image ? d->lockImage(image) : nullptr;
}

void UnlockImage(talvex::video::Image image) {
    LoadedDriver* d = Driver();
    if (d && image)
        d->unlockImage(image);
}

void DirectBlit(int x, int y, int width, int height, const talvex::RGBA* pixels, int mode) {
    LoadedDriver* d = Driver();
    if (d && pixels)
        d->directBlit(x, y, width, height, pixels, mode);
}

} // namespace talvex::video
