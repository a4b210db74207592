#pragma once
// The headless driver of the run tree loaded into this process, and the
// test host with its drawing sent to that driver as the game's host sends
// it. Shared by the banded-frame test and the map benchmarks.
#include "graphics/VideoDriver.h"
#include "startup/EngineConfig.h"
#include "support/FakeHost.h"

#include <string>
#include <unistd.h>

namespace talvex::test {

// Loads the driver at 320 × 240; false, with the reason in `error`, when it
// does not load. Loading it again would destroy every image made so far, so
// the first answer stays.
inline bool LoadHeadlessDriver(std::string& error) {
    static const std::string failure = [] {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd) || chdir(TALVEX_DIST_DIR) != 0)
            return std::string("no run tree");
        settings::EngineConfig config;
        config.driver = "headless.so";
        config.defaultWidth = 320;
        config.defaultHeight = 240;
        bool loaded = graphics::LoadVideoDriver(nullptr, config);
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
    int ScreenWidth() override { return graphics::ScreenWidth(); }
    int ScreenHeight() override { return graphics::ScreenHeight(); }
    void BlitImage(video::Image image, int x, int y) override { video::BlitImage(image, x, y); }
    void BlitImages(const video::ImageBlit* blits, int count) override {
        video::BlitImages(blits, count);
    }
    void ApplyColorMask(RGBA color) override { video::ApplyColorMask(color); }
    bool CanMaskRectangles() override { return bands && video::CanMaskRectangles(); }
    void ApplyColorMaskToRectangle(const Rect& area, RGBA color) override {
        video::ApplyColorMaskToRectangle(area, color);
    }
    Rect ClippingRectangle() override { return video::ClippingRectangle(); }
    void SetClippingRectangle(const Rect& clip) override { video::SetClippingRectangle(clip); }
    void PresentFrame() override {}

    bool bands = true;
};

// The whole screen as the driver holds it.
inline std::vector<RGBA> ScreenPixels() {
    std::vector<RGBA> pixels(static_cast<size_t>(graphics::ScreenWidth()) *
                             graphics::ScreenHeight());
    graphics::ImageHandle grab(
        video::GrabImage(0, 0, graphics::ScreenWidth(), graphics::ScreenHeight()));
    if (const RGBA* p = video::LockImage(grab.get()))
        std::copy(p, p + pixels.size(), pixels.begin());
    return pixels;
}

} // namespace talvex::test
