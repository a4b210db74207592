/*
 * Turns shapes given in screen coordinates into pixel blocks and hands them to the driver's
 * DirectBlit. Rectangles, points and gradients become an Area, which FillVisible cuts to the
 * clipping rectangle before it makes a single pixel; lines are walked by WalkLine and sent one
 * pixel at a time. The clipping rectangle is read afresh for each fill or line, so nothing is kept
 * between calls. Because the pixels are blended, a shape made of several fills must not cover a
 * pixel twice.
 */
#include "graphics/ScreenDrawing.h"

#include "graphics/LineSteps.h"
#include "graphics/VideoDriver.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace talvex::graphics {

namespace {

// A screen rectangle in 64-bit numbers, so that no sum of script values
// wraps round.
struct Area {
    int64_t left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    bool Empty() const { return right <= left || bottom <= top; }
};

// The driver's clipping rectangle cut to the screen. An x of -10 with width 100 gives columns 0 to
// 89. Without a driver all the numbers are zero, so the area is empty and nothing is drawn.
Area ClipArea() {
    int x = 0, y = 0, width = 0, height = 0;
    video::GetClippingRectangle(&x, &y, &width, &height);
    Area screen{0, 0, ScreenWidth(), ScreenHeight()};
    return Area{std::max<int64_t>(x, screen.left), std::max<int64_t>(y, screen.top),
                std::min<int64_t>(int64_t{x} + width, screen.right),
                std::min<int64_t>(int64_t{y} + height, screen.bottom)};
}

// Areas that do not meet give a right at or before the left, or a bottom at or above the top,
// which Empty reports.
Area Intersect(const Area& a, const Area& b) {
    return Area{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Blits the visible part of the area with each pixel from `colorAt`.
template <class ColorAt> void FillVisible(const Area& area, ColorAt colorAt) {
    // `colorAt` gets screen coordinates, not offsets into the buffer, and is asked only about
    // visible pixels.
    Area visible = Intersect(area, ClipArea());
    if (visible.Empty())
        return;
    // The casts lose nothing, since the visible part lies within a screen whose sides are ints.
    // The buffer is bounded likewise: a rectangle a million pixels wide on a 640 x 480 screen
    // makes at most 640 x 480 pixels.
    const int width = static_cast<int>(visible.right - visible.left);
    const int height = static_cast<int>(visible.bottom - visible.top);
    std::vector<RGBA> pixels(static_cast<size_t>(width) * height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            pixels[static_cast<size_t>(j) * width + i] = colorAt(visible.left + i, visible.top + j);
    video::DirectBlit(static_cast<int>(visible.left), static_cast<int>(visible.top), width, height,
                      pixels.data(), 2);
}

void Fill(const Area& area, RGBA color) {
    FillVisible(area, [color](int64_t, int64_t) { return color; });
}

} // namespace

void DrawScreenPoint(int x, int y, RGBA color) {
    // Widened before adding 1, as an x of INT_MAX would overflow an int.
    Fill(Area{x, y, int64_t{x} + 1, int64_t{y} + 1}, color);
}

// The surface line's pixels, walked only where they cross the clipping
// rectangle.
void DrawScreenLine(int x1, int y1, int x2, int y2, RGBA color) {
    const Area clip = ClipArea();
    if (clip.Empty())
        return;
    // WalkLine counts its bounds from zero, so the ends are moved to the clip's corner and each
    // pixel is moved back. With the clip at (100, 50), screen point (120, 60) is walked as (20,
    // 10).
    WalkLine(int64_t{x1} - clip.left, int64_t{y1} - clip.top, int64_t{x2} - clip.left,
             int64_t{y2} - clip.top, static_cast<int>(clip.right - clip.left),
             static_cast<int>(clip.bottom - clip.top), [&](int64_t x, int64_t y) {
                 video::DirectBlit(static_cast<int>(x + clip.left), static_cast<int>(y + clip.top),
                                   1, 1, &color, 2);
             });
}

void DrawScreenRectangle(int x, int y, int width, int height, RGBA color) {
    // A negative width or height puts right before left or bottom above top, and FillVisible drops
    // the empty area.
    Fill(Area{x, y, int64_t{x} + width, int64_t{y} + height}, color);
}

void DrawScreenOutlinedRectangle(int x, int y, int width, int height, RGBA color, int thickness) {
    if (width <= 0 || height <= 0 || thickness <= 0)
        return;
    const int64_t left = x, top = y, right = left + width, bottom = top + height;
    const int64_t t = thickness;
    // From here on opposite sides would touch or overlap, and an overlap would blend twice. In a
    // 10 x 6 rectangle, thickness 3 fills it all, while 2 leaves a hole of 6 x 2.
    if (2 * t >= width || 2 * t >= height) {
        Fill(Area{left, top, right, bottom}, color);
        return;
    }
    // The top and bottom strips take the full width; the side strips run only between them, so a
    // translucent corner is blended once.
    Fill(Area{left, top, right, top + t}, color);
    Fill(Area{left, bottom - t, right, bottom}, color);
    Fill(Area{left, top + t, left + t, bottom - t}, color);
    Fill(Area{right - t, top + t, right, bottom - t}, color);
}

void DrawScreenGradientRectangle(int x, int y, int width, int height, RGBA topLeft, RGBA topRight,
                                 RGBA bottomRight, RGBA bottomLeft) {
    if (width <= 0 || height <= 0)
        return;
    // Weights over (width − 1) × (height − 1) steps; a side of one pixel
    // has one step so that its single column or row takes the left or top.
    const int64_t w = std::max(1, width - 1), h = std::max(1, height - 1);
    // Products need up to 70 bits.
    using Wide = __int128;
    // The four weights add up to w * h, and adding half of that before dividing rounds to the
    // nearest. On the top row of a rectangle 5 wide, from 0 to 255, the pixel at i = 1 is 63.75
    // and becomes 64.
    auto mix = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d, int64_t i, int64_t j) {
        Wide sum = Wide{a} * (w - i) * (h - j) + Wide{b} * i * (h - j) + Wide{c} * i * j +
                   Wide{d} * (w - i) * j;
        Wide area = Wide{w} * h;
        return static_cast<uint8_t>((sum + area / 2) / area);
    };
    // Offsets are taken from the rectangle's own corner, not the visible part's, so clipping hides
    // some of the gradient without shifting it.
    FillVisible(Area{x, y, int64_t{x} + width, int64_t{y} + height}, [&](int64_t sx, int64_t sy) {
        int64_t i = sx - x, j = sy - y;
        return RGBA{mix(topLeft.red, topRight.red, bottomRight.red, bottomLeft.red, i, j),
                    mix(topLeft.green, topRight.green, bottomRight.green, bottomLeft.green, i, j),
                    mix(topLeft.blue, topRight.blue, bottomRight.blue, bottomLeft.blue, i, j),
                    mix(topLeft.alpha, topRight.alpha, bottomRight.alpha, bottomLeft.alpha, i, j)};
    });
}

} // namespace talvex::graphics
