#pragma once
// The CPU compositor both video drivers draw with: an opaque RGBA screen,
// a clipping rectangle, and blits, colour masks and grabs on it. Pixels use
// the Surface layout (RGBA bytes, rows top to bottom, no gaps).
//
// Blending uses straight (not premultiplied) alpha with one rounding rule,
// BlendChannel, for every path, so faster paths must give the same bytes.
// The loops themselves are in PixelKernels (AVX2 when the CPU has it).
#include "common/Color.h"
#include "common/Rect.h"
#include "drivers/video/compositor/PixelRuns.h"
#include "drivers/video/compositor/ScreenMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvex::drivers {

struct PixelKernels;

// A picture held by a driver (the engine's opaque `Image`). `runs` says
// which pixels blits copy, blend or skip; it is Unknown while the pixels may
// change (locked), and blits then blend every pixel.
struct VideoImage {
    int width = 0;
    int height = 0;
    std::vector<RGBA> pixels;
    PixelRuns runs;
};

// `source` drawn over `target` with weight `alpha` (0 keeps the target, 255
// gives the source), rounded to nearest.
inline uint8_t BlendChannel(uint8_t target, uint8_t source, uint8_t alpha) {
    return static_cast<uint8_t>((source * alpha + target * (255 - alpha) + 127) / 255);
}

// The screen is always opaque, so only colour channels blend.
inline RGBA BlendOverScreen(RGBA screen, RGBA source) {
    return RGBA{BlendChannel(screen.red, source.red, source.alpha),
                BlendChannel(screen.green, source.green, source.alpha),
                BlendChannel(screen.blue, source.blue, source.alpha), 255};
}

class Compositor {
public:
    Compositor();

    // A new opaque black screen of the given size, the clip being the whole
    // screen; false (and no screen) for a size outside 1..MaxSurfaceSide.
    bool Reset(int width, int height);
    void Release();

    int Width() const { return width_; }
    int Height() const { return height_; }
    const RGBA* Pixels() const { return screen_.data(); }

    // The rectangle is kept as its intersection with the screen.
    void SetClip(int x, int y, int width, int height);
    Rect Clip() const { return clip_; }

    // Draws `width` × `height` pixels with the top-left at x, y, clipped:
    // by their alpha, or copied as opaque pixels.
    void Blend(int x, int y, int width, int height, const RGBA* pixels);
    void Copy(int x, int y, int width, int height, const RGBA* pixels);
    // The same as Blend of the image's pixels, using its classification.
    void BlitImage(const VideoImage& image, int x, int y);
    // Mixes every screen pixel toward the colour by its alpha.
    void Mask(RGBA color);
    // The same for the pixels of a rectangle, cut to the screen (the clip
    // does not apply, as for Mask).
    void MaskRectangle(int x, int y, int width, int height, RGBA color);
    // Copies a screen area; pixels off the screen are transparent black.
    void Grab(int x, int y, int width, int height, RGBA* out) const;

    // Benchmarks and tests: draw with the portable loops instead of the
    // fastest this CPU has.
    void UsePortableKernels(bool portable);

private:
    // The part of the area inside the clip, with its offset into the
    // source; false when nothing is left.
    bool ClipToScreen(const Rect& area, ClippedArea& span) const;
    // True when the area lies wholly inside the clip. The clip starts at 0
    // or more and its size and the area's are at most MaxSurfaceSide, so
    // neither difference overflows.
    bool Inside(const Rect& area) const {
        return area.x >= clip_.x && area.y >= clip_.y &&
               area.x - clip_.x <= clip_.width - area.width &&
               area.y - clip_.y <= clip_.height - area.height;
    }
    // BlitImage of an image partly outside the clip; kept out of line so
    // that the common case saves no registers for it.
    [[gnu::noinline]] void BlitClipped(const VideoImage& image, int x, int y);

    int width_ = 0;
    int height_ = 0;
    std::vector<RGBA, ScreenAllocator<RGBA>> screen_;
    Rect clip_;
    const PixelKernels* kernels_;
};

// Images: sizes 1..MaxSurfaceSide; null for anything else or when memory
// runs out.
VideoImage* NewImage(int width, int height, const RGBA* pixels);
VideoImage* GrabNewImage(const Compositor& screen, int x, int y, int width, int height);
// Classifies the image's pixels again after they changed (see VideoImage).
void ClassifyImage(VideoImage& image);
// Releases an image made by NewImage or GrabNewImage; null is ignored.
void DeleteImage(VideoImage* image);

} // namespace talvex::drivers
