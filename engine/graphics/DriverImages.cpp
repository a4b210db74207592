/*
 * Decodes an image file into a Surface, optionally stretches it, and creates a driver image from
 * its pixels; both loaders go through Decode.
 */
#include "graphics/DriverImages.h"

#include "common/Surface.h"

namespace talvex::graphics {

namespace {
video::Image Decode(FilePtr file, bool scale, int width, int height) {
    if (!file)
        return nullptr;
    Surface surface;
    bool loaded = surface.Load(file.get());
    // Decoding is finished here, so the file is closed before the failure check and the scaling.
    file.reset();
    if (!loaded)
        return nullptr;
    if (scale)
        surface.Rescale(width, height);
    return video::CreateImage(surface.Width(), surface.Height(), surface.Pixels());
}
} // namespace

video::Image LoadDriverImage(FilePtr file) {
    return Decode(std::move(file), false, 0, 0);
}

video::Image LoadDriverImageScaled(FilePtr file, int width, int height) {
    return Decode(std::move(file), true, width, height);
}

} // namespace talvex::graphics
