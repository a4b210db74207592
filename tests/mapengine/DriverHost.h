#pragma once
// The headless driver of the run tree loaded into this process, and the
// test host with its drawing sent to that driver as the game's host sends
// it. Shared by the banded-frame test and the map benchmarks.
#include "FakeHost.h"
#include "graphics/VideoDriver.h"
#include "startup/EngineConfig.h"

#include <string>
#include <unistd.h>

// Loads the driver at 320 × 240; false, with the reason in `error`, when it
// does not load. Loading it again would destroy every image made so far, so
// the first answer stays.
inline bool LoadHeadlessDriver(std::string& error) {
    static const std::string failure = [] {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd) || chdir(TALVEX_DIST_DIR) != 0)
            return std::string("no run tree");
        talvex::settings::EngineConfig config;
        config.driver = "headless.so";
        config.defaultWidth = 320;
        config.defaultHeight = 240;
        bool loaded = talvex::graphics::LoadVideoDriver(nullptr, config);
        if (chdir(cwd) != 0 || !loaded)
            return std::string("the headless driver did not load");
        return std::string();
    }();
    error = failure;
    return failure.empty();
}

// Draws through the driver's entry points; in bands while `bands` is set
// and the driver can mask a rectangle, else layer by layer.
class DriverHost : public FakeHost {
public:
    explicit DriverHost(const std::string& folder) : FakeHost(folder) {}
    int ScreenWidth() override { return talvex::graphics::ScreenWidth(); }
    int ScreenHeight() override { return talvex::graphics::ScreenHeight(); }
    void BlitImage(talvex::video::Image image, int x, int y) override {
        talvex::video::BlitImage(image, x, y);
    }
    void BlitImages(const talvex::video::ImageBlit* blits, int count) override {
        talvex::video::BlitImages(blits, count);
    }
    void ApplyColorMask(talvex::RGBA color) override { talvex::video::ApplyColorMask(color); }
    bool CanMaskRectangles() override { return bands && talvex::video::CanMaskRectangles(); }
    void ApplyColorMaskToRectangle(int x, int y, int width, int height,
                                   talvex::RGBA color) override {
        talvex::video::ApplyColorMaskToRectangle(x, y, width, height, color);
    }
    void GetClippingRectangle(int& x, int& y, int& width, int& height) override {
        talvex::video::GetClippingRectangle(&x, &y, &width, &height);
    }
    void SetClippingRectangle(int x, int y, int width, int height) override {
        talvex::video::SetClippingRectangle(x, y, width, height);
    }
    void PresentFrame() override {}

    bool bands = true;
};

// The whole screen as the driver holds it.
inline std::vector<talvex::RGBA> ScreenPixels() {
    std::vector<talvex::RGBA> pixels(static_cast<size_t>(talvex::graphics::ScreenWidth()) *
                                     talvex::graphics::ScreenHeight());
    talvex::graphics::ImageHandle grab(talvex::video::GrabImage(
        0, 0, talvex::graphics::ScreenWidth(), talvex::graphics::ScreenHeight()));
    if (const talvex::RGBA* p = talvex::video::LockImage(grab.get()))
        std::copy(p, p + pixels.size(), pixels.begin());
    return pixels;
}
