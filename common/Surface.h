#pragma once
// A software RGBA picture: rows top to bottom, no gaps between rows, the
// same layout the video driver takes. Pictures read from PNG, BMP and PCX
// files arrive as Surfaces; fonts, window styles, spritesets and tiles
// build on them.
#include "common/Color.h"

#include <cstdio>
#include <vector>

namespace talvex {

// Neither side of a picture may exceed this; larger sizes are refused
// before anything is allocated.
constexpr int MaxSurfaceSide = 16384;

class Surface {
public:
    Surface() = default;
    // Transparent black pixels. A size of zero or below on either side, or
    // above MaxSurfaceSide, gives an empty surface.
    Surface(int width, int height);
    virtual ~Surface() = default;
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;
    Surface(Surface&&) = default;
    Surface& operator=(Surface&&) = default;

    // Reads a PNG, BMP or PCX image from the file's current position.
    // The file stays open; the caller closes it.
    bool Load(std::FILE* file);

    void ResizeCanvas(int width, int height);
    void Rescale(int width, int height);
    void FlipVertically();
    void FillOpaqueBlack();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }
    RGBA* Pixels() { return pixels_.data(); }
    const RGBA* Pixels() const { return pixels_.data(); }
    RGBA& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const RGBA& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Replaces size and pixels (transparent black) without calling
    // OnSizeChanged; false and no change for an impossible size.
    bool Reset(int width, int height);

protected:
    // Called after ResizeCanvas and Rescale replaced the pixels.
    virtual void OnSizeChanged(int oldWidth, int oldHeight) {
        (void)oldWidth;
        (void)oldHeight;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<RGBA> pixels_;
};

} // namespace talvex
