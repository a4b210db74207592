#pragma once
// The headless video driver of the run tree, loaded once for every map
// benchmark (loading it again would destroy the images the others made),
// and the test host with its drawing sent to that driver.
#include "graphics/VideoDriver.h"
#include "mapengine/FakeHost.h"

#include <string>

// True when the driver is loaded; otherwise `error` says why not.
bool LoadBenchDriver(std::string& error);

// Draws as the game's host does: through the driver's entry points, in
// bands while `bands` is set and the driver can mask a rectangle.
class DriverHost : public FakeHost {
public:
    explicit DriverHost(const std::string& folder) : FakeHost(folder) {}
    int ScreenWidth() override { return ::ScreenWidth(); }
    int ScreenHeight() override { return ::ScreenHeight(); }
    void BlitImage(Image image, int x, int y) override { video::BlitImage(image, x, y); }
    void ApplyColorMask(RGBA color) override { video::ApplyColorMask(color); }
    bool CanMaskRectangles() override { return bands && video::CanMaskRectangles(); }
    void ApplyColorMaskToRectangle(int x, int y, int width, int height, RGBA color) override {
        video::ApplyColorMaskToRectangle(x, y, width, height, color);
    }
    void GetClippingRectangle(int& x, int& y, int& width, int& height) override {
        video::GetClippingRectangle(&x, &y, &width, &height);
    }
    void SetClippingRectangle(int x, int y, int width, int height) override {
        video::SetClippingRectangle(x, y, width, height);
    }
    void PresentFrame() override {}

    bool bands = true;
};
