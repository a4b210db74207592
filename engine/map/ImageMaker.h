#pragma once
// How the map engine gets driver images for tiles and sprite frames: it
// asks its host (MapEngineHost is one) instead of calling the driver, so
// that engine/map reaches the world only through the host.
#include "common/Color.h"
#include "graphics/VideoDriver.h"

namespace talvex::map {

class ImageMaker {
public:
    virtual ~ImageMaker() = default;
    // An image of width × height pixels, rows top to bottom; an empty
    // handle when there is no driver to hold it.
    virtual graphics::ImageHandle CreateImage(int width, int height, const RGBA* pixels) = 0;
};

// For code that never draws (tools, tests of the formats): no images.
class NoImageMaker : public ImageMaker {
public:
    graphics::ImageHandle CreateImage(int, int, const RGBA*) override {
        return graphics::ImageHandle();
    }
};

} // namespace talvex::map
