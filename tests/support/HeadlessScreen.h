/*
 * Owns the loaded video driver for the length of a test: the constructor loads it, the destructor
 * unloads it, and the methods between go through the global video functions. That driver is shared
 * by the whole process, so only one such object should live at a time. Check Loaded() before
 * drawing or reading.
 */
#pragma once
// For tests that draw: loads the headless video driver from the run tree
// at a given screen size, and reads back what is on the screen.
#include "common/Color.h"
#include "graphics/VideoDriver.h"
#include "startup/EngineConfig.h"

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace talvex::test {

class HeadlessScreen {
public:
    HeadlessScreen(int width, int height) {
        char here[PATH_MAX];
        if (!getcwd(here, sizeof here))
            here[0] = '\0';
        settings::EngineConfig config;
        config.driver = "headless.so";
        config.defaultWidth = width;
        config.defaultHeight = height;
        if (chdir(TALVEX_DIST_DIR) == 0) {
            loaded_ = graphics::LoadVideoDriver(nullptr, config);
            // Failing to get back counts as not loaded, since the test's relative paths would then
            // point into the run tree.
            if (here[0] && chdir(here) != 0)
                loaded_ = false;
        }
    }
    ~HeadlessScreen() { graphics::UnloadVideoDriver(); }
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    bool Loaded() const { return loaded_; }

    // Fills the screen with one opaque colour, clip reset to the screen.
    void Fill(RGBA color) {
        // A clip left by earlier drawing would otherwise limit the fill to part of the screen.
        video::SetClippingRectangle(0, 0, graphics::ScreenWidth(), graphics::ScreenHeight());
        color.alpha = 255;
        video::ApplyColorMask(color);
    }

    // Copies the whole screen, 76800 pixels at 320 × 240; empty if the grabbed image cannot be
    // locked.
    std::vector<RGBA> Pixels() const {
        const int w = graphics::ScreenWidth(), h = graphics::ScreenHeight();
        graphics::ImageHandle grab(video::GrabImage(0, 0, w, h));
        std::vector<RGBA> pixels;
        if (RGBA* p = video::LockImage(grab.get())) {
            pixels.assign(p, p + static_cast<size_t>(w) * h);
            video::UnlockImage(grab.get());
        }
        return pixels;
    }

    // Each call grabs a new 1 × 1 image, so Pixels() suits many points better. A failed lock gives
    // a default RGBA.
    RGBA At(int x, int y) const {
        graphics::ImageHandle grab(video::GrabImage(x, y, 1, 1));
        RGBA pixel{};
        if (RGBA* p = video::LockImage(grab.get())) {
            pixel = *p;
            video::UnlockImage(grab.get());
        }
        return pixel;
    }

private:
    bool loaded_ = false;
};

// Gives opaque red as "(255,0,0,255)", for readable failure messages.
inline std::string Show(RGBA c) {
    return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
           std::to_string(c.blue) + "," + std::to_string(c.alpha) + ")";
}

} // namespace talvex::test
