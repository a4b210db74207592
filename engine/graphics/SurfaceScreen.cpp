#include "graphics/SurfaceScreen.h"

#include <algorithm>

void BlitSurface(const talvex::Surface& surface, int x, int y) {
    if (surface.Empty())
        return;
    talvex::video::DirectBlit(x, y, surface.Width(), surface.Height(), surface.Pixels(), 2);
}

talvex::video::Image CreateSurfaceImage(const talvex::Surface& surface) {
    if (surface.Empty())
        return nullptr;
    return talvex::video::CreateImage(surface.Width(), surface.Height(), surface.Pixels());
}

talvex::Surface GrabSurface(int x, int y, int width, int height) {
    talvex::Surface grabbed(width, height);
    if (grabbed.Empty())
        return grabbed;
    ImageHandle image(talvex::video::GrabImage(x, y, width, height));
    if (!image)
        return grabbed;
    const talvex::RGBA* pixels = talvex::video::LockImage(image.get());
    int imageWidth = talvex::video::GetImageWidth(image.get());
    if (pixels && imageWidth > 0) {
        // Rows of the driver's image, in case it gave a size other than asked.
        int columns = std::min(width, imageWidth);
        int rows = std::min(height, talvex::video::GetImageHeight(image.get()));
        for (int row = 0; row < rows; ++row)
            std::copy_n(pixels + static_cast<size_t>(row) * imageWidth, columns,
                        &grabbed.At(0, row));
    }
    if (pixels)
        talvex::video::UnlockImage(image.get());
    return grabbed;
}
