// The entry points that only draw on or read the screen, shared by the
// drivers. Every one accepts any input: bad sizes, null pointers and
// off-screen positions do nothing or give null.
#include "drivers/video/VideoDriverApi.h"
#include "drivers/video/shared/DriverScreen.h"

// The entry points are C functions at global scope; the drivers' own code
// they call is in talvex::drivers.
using talvex::Rect;
using talvex::RGBA;
using talvex::drivers::ClassifyImage;
using talvex::drivers::Compositor;
using talvex::drivers::DeleteImage;
using talvex::drivers::DriverScreen;
using talvex::drivers::GrabNewImage;
using talvex::drivers::ImageShape;
using talvex::drivers::NewImage;
using talvex::video::Image;
using talvex::video::ImageBlit;

namespace talvex::drivers {

Compositor& DriverScreen() {
    static Compositor screen;
    return screen;
}

} // namespace talvex::drivers

extern "C" {

void SetClippingRectangle(int x, int y, int width, int height) {
    DriverScreen().SetClip(x, y, width, height);
}

void GetClippingRectangle(int* x, int* y, int* width, int* height) {
    const Rect clip = DriverScreen().Clip();
    if (x)
        *x = clip.x;
    if (y)
        *y = clip.y;
    if (width)
        *width = clip.width;
    if (height)
        *height = clip.height;
}

void ApplyColorMask(RGBA color) {
    DriverScreen().Mask(color);
}

void ApplyColorMaskToRectangle(int x, int y, int width, int height, RGBA color) {
    DriverScreen().MaskRectangle(x, y, width, height, color);
}

Image CreateImage(int width, int height, const RGBA* pixels) {
    return pixels ? NewImage(width, height, pixels) : nullptr;
}

Image GrabImage(int x, int y, int width, int height) {
    return GrabNewImage(DriverScreen(), x, y, width, height);
}

void DestroyImage(Image image) {
    DeleteImage(image);
}

void BlitImage(Image image, int x, int y) {
    if (image)
        DriverScreen().BlitImage(*image, x, y);
}

void BlitImages(const ImageBlit* blits, int count) {
    if (!blits)
        return;
    Compositor& screen = DriverScreen();
    for (int i = 0; i < count; ++i)
        if (blits[i].image)
            screen.BlitImage(*blits[i].image, blits[i].x, blits[i].y);
}

int GetImageWidth(Image image) {
    return image ? image->width : 0;
}

int GetImageHeight(Image image) {
    return image ? image->height : 0;
}

// While locked the pixels may change, so blits stop trusting the image's
// classification until it is unlocked.
RGBA* LockImage(Image image) {
    if (!image)
        return nullptr;
    image->runs.shape = ImageShape::Unknown;
    return image->pixels.data();
}

void UnlockImage(Image image) {
    if (image)
        ClassifyImage(*image);
}

void DirectBlit(int x, int y, int width, int height, const RGBA* pixels, int mode) {
    if (mode == 1)
        DriverScreen().Copy(x, y, width, height, pixels);
    else
        DriverScreen().Blend(x, y, width, height, pixels);
}

void DirectGrab(int x, int y, int width, int height, RGBA* pixels) {
    DriverScreen().Grab(x, y, width, height, pixels);
}

} // extern "C"
