/*
 * Loading happens with the run tree as working folder, after which the caller's folder is
 * restored; Fill and Screen then act on the driver's current screen, so check Loaded() first.
 */
#include "Headless.h"

#include "graphics/VideoDriver.h"
#include "startup/EngineConfig.h"

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace talvex::test {

HeadlessDriver::HeadlessDriver(int width, int height) {
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here))
        return;
    settings::EngineConfig config;
    config.driver = "headless.so";
    config.defaultWidth = width;
    config.defaultHeight = height;
    // The driver is found relative to the run tree.
    if (chdir(TALVEX_DIST_DIR) != 0)
        return;
    loaded_ = graphics::LoadVideoDriver(nullptr, config);
    // Being stuck in the wrong folder counts as not loaded, even if the driver came up.
    if (chdir(here) != 0)
        loaded_ = false;
}

HeadlessDriver::~HeadlessDriver() {
    graphics::UnloadVideoDriver();
}

void HeadlessDriver::Fill(RGBA color) {
    // Earlier drawing may have narrowed the clip, which would leave pixels uncoloured.
    video::SetClippingRectangle(0, 0, graphics::ScreenWidth(), graphics::ScreenHeight());
    color.alpha = 255;
    video::ApplyColorMask(color);
}

Surface HeadlessDriver::Screen() const {
    Surface screen(graphics::ScreenWidth(), graphics::ScreenHeight());
    graphics::ImageHandle grab(video::GrabImage(0, 0, screen.Width(), screen.Height()));
    // If the lock fails, the surface stays transparent.
    if (const RGBA* pixels = video::LockImage(grab.get())) {
        std::copy_n(pixels, static_cast<size_t>(screen.Width()) * screen.Height(), screen.Pixels());
        video::UnlockImage(grab.get());
    }
    return screen;
}

} // namespace talvex::test
