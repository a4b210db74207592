#pragma once
// How the map engine gets driver images for tiles and sprite frames and
// gives them back: it asks its host (MapEngineHost is one) instead of
// calling the driver, so that engine/map reaches the world only through the
// host.
// Ownership: a MapImage gives its image back to the maker that made it, so
// a host outlives the MapEngineState, Map and SpritesetCache it serves.
#include "common/Color.h"
#include "drivers/video/VideoDriverApi.h"

namespace talvex::map {

class MapImage;

class ImageMaker {
public:
    virtual ~ImageMaker() = default;
    // An image of width × height pixels, rows top to bottom, owned by the
    // handle; an empty handle when there is no driver to hold it.
    MapImage MakeImage(int width, int height, const RGBA* pixels);

protected:
    friend class MapImage;
    // nullptr when there is no driver to hold the image.
    virtual video::Image CreateImage(int width, int height, const RGBA* pixels) = 0;
    // An image this maker made; never nullptr.
    virtual void DestroyImage(video::Image image) = 0;
};

// Owner of one image an ImageMaker made: gives it back to that maker.
class MapImage {
public:
    MapImage() = default;
    ~MapImage() { reset(); }
    MapImage(const MapImage&) = delete;
    MapImage& operator=(const MapImage&) = delete;
    MapImage(MapImage&& other) noexcept : maker_(other.maker_), image_(other.image_) {
        other.image_ = nullptr;
    }
    MapImage& operator=(MapImage&& other) noexcept {
        if (this != &other) {
            reset();
            maker_ = other.maker_;
            image_ = other.image_;
            other.image_ = nullptr;
        }
        return *this;
    }

    video::Image get() const { return image_; }
    explicit operator bool() const { return image_ != nullptr; }
    void reset() {
        if (image_)
            maker_->DestroyImage(image_);
        image_ = nullptr;
    }

private:
    friend class ImageMaker;
    MapImage(ImageMaker& maker, video::Image image) : maker_(&maker), image_(image) {}

    ImageMaker* maker_ = nullptr;
    video::Image image_ = nullptr;
};

inline MapImage ImageMaker::MakeImage(int width, int height, const RGBA* pixels) {
    return MapImage(*this, CreateImage(width, height, pixels));
}

// For code that never draws (tools, tests of the formats): no images.
class NoImageMaker : public ImageMaker {
protected:
    video::Image CreateImage(int, int, const RGBA*) override { return nullptr; }
    void DestroyImage(video::Image) override {}
};

} // namespace talvex::map
