#include "drivers/video/compositor/Compositor.h"

#include "common/Surface.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= MaxSurfaceSide && height <= MaxSurfaceSide;
}

} // namespace

bool Compositor::Reset(int width, int height) {
    Release();
    if (!ValidSize(width, height))
        return false;
    try {
        screen_.assign(static_cast<size_t>(width) * height, OpaqueBlack);
    } catch (const std::bad_alloc&) {
        return false;
    }
    width_ = width;
    height_ = height;
    clip_ = ClipRect{0, 0, width, height};
    return true;
}

void Compositor::Release() {
    screen_.clear();
    screen_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
    clip_ = ClipRect();
}

void Compositor::SetClip(int x, int y, int width, int height) {
    // 64-bit edges: x + width must not overflow.
    long long left = std::max<long long>(x, 0);
    long long top = std::max<long long>(y, 0);
    long long right = std::min<long long>(static_cast<long long>(x) + width, width_);
    long long bottom = std::min<long long>(static_cast<long long>(y) + height, height_);
    if (right <= left || bottom <= top) {
        clip_ = ClipRect{static_cast<int>(std::min<long long>(left, width_)),
                         static_cast<int>(std::min<long long>(top, height_)), 0, 0};
        return;
    }
    clip_ = ClipRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top)};
}

bool Compositor::ClipArea(int x, int y, int width, int height, Span& span) const {
    if (width <= 0 || height <= 0)
        return false;
    long long left = std::max<long long>(x, clip_.x);
    long long top = std::max<long long>(y, clip_.y);
    long long right = std::min<long long>(static_cast<long long>(x) + width,
                                          static_cast<long long>(clip_.x) + clip_.width);
    long long bottom = std::min<long long>(static_cast<long long>(y) + height,
                                           static_cast<long long>(clip_.y) + clip_.height);
    if (right <= left || bottom <= top)
        return false;
    span.screenX = static_cast<int>(left);
    span.screenY = static_cast<int>(top);
    span.sourceX = static_cast<int>(left - x);
    span.sourceY = static_cast<int>(top - y);
    span.width = static_cast<int>(right - left);
    span.height = static_cast<int>(bottom - top);
    return true;
}

void Compositor::Blend(int x, int y, int width, int height, const RGBA* pixels) {
    Span span;
    if (!pixels || !ClipArea(x, y, width, height, span))
        return;
    for (int row = 0; row < span.height; ++row) {
        const RGBA* source =
            pixels + static_cast<size_t>(span.sourceY + row) * width + span.sourceX;
        RGBA* target = &screen_[static_cast<size_t>(span.screenY + row) * width_ + span.screenX];
        for (int i = 0; i < span.width; ++i) {
            RGBA s = source[i];
            if (s.alpha == 255)
                target[i] = s;
            else if (s.alpha != 0)
                target[i] = BlendOverScreen(target[i], s);
        }
    }
}

void Compositor::Copy(int x, int y, int width, int height, const RGBA* pixels) {
    Span span;
    if (!pixels || !ClipArea(x, y, width, height, span))
        return;
    for (int row = 0; row < span.height; ++row) {
        const RGBA* source =
            pixels + static_cast<size_t>(span.sourceY + row) * width + span.sourceX;
        RGBA* target = &screen_[static_cast<size_t>(span.screenY + row) * width_ + span.screenX];
        for (int i = 0; i < span.width; ++i)
            target[i] = RGBA{source[i].red, source[i].green, source[i].blue, 255};
    }
}

void Compositor::Mask(RGBA color) {
    if (color.alpha == 0)
        return;
    for (RGBA& pixel : screen_)
        pixel = BlendOverScreen(pixel, color);
}

void Compositor::Grab(int x, int y, int width, int height, RGBA* out) const {
    if (!out || width <= 0 || height <= 0)
        return;
    for (int row = 0; row < height; ++row) {
        long long screenY = static_cast<long long>(y) + row;
        for (int column = 0; column < width; ++column) {
            long long screenX = static_cast<long long>(x) + column;
            bool inside = screenX >= 0 && screenY >= 0 && screenX < width_ && screenY < height_;
            out[static_cast<size_t>(row) * width + column] =
                inside ? screen_[static_cast<size_t>(screenY) * width_ + screenX] : RGBA();
        }
    }
}

VideoImage* NewImage(int width, int height, const RGBA* pixels) {
    if (!ValidSize(width, height))
        return nullptr;
    // The handle leaves as a raw pointer through the C entry points; the
    // driver's DestroyImage takes it back.
    try {
        auto image = std::make_unique<VideoImage>();
        size_t count = static_cast<size_t>(width) * height;
        if (pixels)
            image->pixels.assign(pixels, pixels + count);
        else
            image->pixels.assign(count, RGBA());
        image->width = width;
        image->height = height;
        return image.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void DeleteImage(VideoImage* image) {
    std::unique_ptr<VideoImage> owner(image);
}

VideoImage* GrabNewImage(const Compositor& screen, int x, int y, int width, int height) {
    VideoImage* image = NewImage(width, height, nullptr);
    if (image)
        screen.Grab(x, y, width, height, image->pixels.data());
    return image;
}
