#include "graphics/DriverImages.h"

#include "common/Surface.h"

namespace {
talvex::video::Image Decode(talvex::FilePtr file, bool scale, int width, int height) {
    if (!file)
        return nullptr;
    talvex::Surface surface;
    bool loaded = surface.Load(file.get());
    file.reset();
    if (!loaded)
        return nullptr;
    if (scale)
        surface.Rescale(width, height);
    return talvex::video::CreateImage(surface.Width(), surface.Height(), surface.Pixels());
}
} // namespace

talvex::video::Image LoadDriverImage(talvex::FilePtr file) {
    return Decode(std::move(file), false, 0, 0);
}

talvex::video::Image LoadDriverImageScaled(talvex::FilePtr file, int width, int height) {
    return Decode(std::move(file), true, width, height);
}
