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

class HeadlessScreen {
public:
    HeadlessScreen(int width, int height) {
        char here[PATH_MAX];
        if (!getcwd(here, sizeof here))
            here[0] = '\0';
        talvex::settings::EngineConfig config;
        config.driver = "headless.so";
        config.defaultWidth = width;
        config.defaultHeight = height;
        if (chdir(TALVEX_DIST_DIR) == 0) {
            loaded_ = talvex::graphics::LoadVideoDriver(nullptr, config);
            if (here[0] && chdir(here) != 0)
                loaded_ = false;
        }
    }
    ~HeadlessScreen() { talvex::graphics::UnloadVideoDriver(); }
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    bool Loaded() const { return loaded_; }

    // Fills the screen with one opaque colour, clip reset to the screen.
    void Fill(talvex::RGBA color) {
        talvex::video::SetClippingRectangle(0, 0, talvex::graphics::ScreenWidth(),
                                            talvex::graphics::ScreenHeight());
        color.alpha = 255;
        talvex::video::ApplyColorMask(color);
    }

    std::vector<talvex::RGBA> Pixels() const {
        const int w = talvex::graphics::ScreenWidth(), h = talvex::graphics::ScreenHeight();
        talvex::graphics::ImageHandle grab(talvex::video::GrabImage(0, 0, w, h));
        std::vector<talvex::RGBA> pixels;
        if (talvex::RGBA* p = talvex::video::LockImage(grab.get())) {
            pixels.assign(p, p + static_cast<size_t>(w) * h);
            talvex::video::UnlockImage(grab.get());
        }
        return pixels;
    }

    talvex::RGBA At(int x, int y) const {
        talvex::graphics::ImageHandle grab(talvex::video::GrabImage(x, y, 1, 1));
        talvex::RGBA pixel{};
        if (talvex::RGBA* p = talvex::video::LockImage(grab.get())) {
            pixel = *p;
            talvex::video::UnlockImage(grab.get());
        }
        return pixel;
    }

private:
    bool loaded_ = false;
};

inline std::string Show(talvex::RGBA c) {
    return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
           std::to_string(c.blue) + "," + std::to_string(c.alpha) + ")";
}
