/*
 * Moves pixels between a Surface and the video driver, turning away empty surfaces before the
 * driver is called.
 */
#include "graphics/SurfaceScreen.h"

#include <algorithm>

namespace talvex::graphics {

void BlitSurface(const Surface& surface, int x, int y) {
    if (surface.Empty())
        return;
    video::DirectBlit(x, y, surface.Width(), surface.Height(), surface.Pixels(), 2);
}

video::Image CreateSurfaceImage(const Surface& surface) {
    if (surface.Empty())
        return nullptr;
    return video::CreateImage(surface.Width(), surface.Height(), surface.Pixels());
}

Surface GrabSurface(int x, int y, int width, int height) {
    // Allocated first, so a refused size returns before anything is grabbed.
    Surface grabbed(width, height);
    if (grabbed.Empty())
        return grabbed;
    ImageHandle image(video::GrabImage(x, y, width, height));
    if (!image)
        return grabbed;
    const RGBA* pixels = video::LockImage(image.get());
    int imageWidth = video::GetImageWidth(image.get());
    if (pixels && imageWidth > 0) {
        // Rows of the driver's image, in case it gave a size other than asked.
        int columns = std::min(width, imageWidth);
        // If 100 × 50 was asked for and 80 × 60 came back, 80 columns of 50 rows are copied; the
        // source still advances by the image's own width.
        int rows = std::min(height, video::GetImageHeight(image.get()));
        for (int row = 0; row < rows; ++row)
            std::copy_n(pixels + static_cast<size_t>(row) * imageWidth, columns,
                        &grabbed.At(0, row));
    }
    // Pairs with every successful lock, even when no row was copied.
    if (pixels)
        video::UnlockImage(image.get());
    return grabbed;
}

} // namespace talvex::graphics
