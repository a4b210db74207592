/*
 * Converts an RGBA picture straight into the pixels of an SDL window surface, centred at a
 * whole-number scale with black around it, and can show or read those pixels again. Open accepts a
 * window only if its surface has a layout the converters can write, and the other calls fail until
 * it has succeeded. The surface is fetched from SDL on each call rather than kept for drawing.
 * Present records which surface it filled and at what size, and ShowAgain and the pixel part of
 * Read work only while that record still matches.
 */
#include "drivers/video/software/WindowSurface.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace talvex::drivers {

namespace {

// The window's pixel format as shifts of 8-bit channels in a 32-bit pixel.
struct PixelLayout {
    int red = 16;
    int green = 8;
    int blue = 0;
    uint32_t opaque = 0; // the alpha bits set, if the format has them
};

bool LayoutOf(const SDL_PixelFormat* format, PixelLayout& layout) {
    // Each colour channel must be exactly 8 bits wide, since the converters shift whole bytes
    // without rescaling. A 10-bit channel gives 0x3FF here and is refused.
    if (format->BytesPerPixel != 4 || format->Rmask >> format->Rshift != 0xFF ||
        format->Gmask >> format->Gshift != 0xFF || format->Bmask >> format->Bshift != 0xFF)
        return false;
    layout.red = format->Rshift;
    layout.green = format->Gshift;
    layout.blue = format->Bshift;
    layout.opaque = format->Amask;
    return true;
}

// An RGBA pixel as the 32-bit number whose bytes in memory are R, G, B, A.
inline uint32_t Packed(const RGBA& pixel) {
    uint32_t value;
    // Copying the bytes avoids an aliasing cast. The converters take red from the low 8 bits,
    // which is where a little-endian machine puts the first byte.
    std::memcpy(&value, &pixel, sizeof value);
    return value;
}

// One row of `count` pixels into the window's format, each `scale` times.
// The usual X11 layout (red at 16, blue at 0) has constant shifts, which
// the compiler turns into vector code.
template <int Red, int Green, int Blue>
void ConvertRowFixed(const RGBA* from, uint32_t* to, int count, uint32_t opaque, int scale) {
    if (scale == 1) {
        for (int x = 0; x < count; ++x) {
            const uint32_t p = Packed(from[x]);
            // For R 0x11, G 0x22, B 0x33 and shifts 16, 8, 0 this gives 0x112233, plus the alpha
            // bits. The source alpha is dropped.
            to[x] = ((p & 0xFF) << Red) | (((p >> 8) & 0xFF) << Green) |
                    (((p >> 16) & 0xFF) << Blue) | opaque;
        }
        return;
    }
    for (int x = 0; x < count; ++x) {
        const uint32_t p = Packed(from[x]);
        const uint32_t out = ((p & 0xFF) << Red) | (((p >> 8) & 0xFF) << Green) |
                             (((p >> 16) & 0xFF) << Blue) | opaque;
        // At scale 3, source pixel 2 fills to[6] to to[8], so `to` needs room for count * scale
        // pixels.
        std::fill_n(to + static_cast<size_t>(x) * scale, scale, out);
    }
}

void ConvertRow(const PixelLayout& layout, const RGBA* from, uint32_t* to, int count, int scale) {
    if (layout.red == 16 && layout.green == 8 && layout.blue == 0) {
        ConvertRowFixed<16, 8, 0>(from, to, count, layout.opaque, scale);
        return;
    }
    if (layout.red == 0 && layout.green == 8 && layout.blue == 16) {
        ConvertRowFixed<0, 8, 16>(from, to, count, layout.opaque, scale);
        return;
    }
    for (int x = 0; x < count; ++x) {
        const uint32_t p = Packed(from[x]);
        const uint32_t out = ((p & 0xFF) << layout.red) | (((p >> 8) & 0xFF) << layout.green) |
                             (((p >> 16) & 0xFF) << layout.blue) | layout.opaque;
        std::fill_n(to + static_cast<size_t>(x) * scale, scale, out);
    }
}

uint32_t* Row(SDL_Surface* surface, int y) {
    // The pitch counts bytes and may include padding after the row, so the offset is added to a
    // byte pointer before the cast.
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       static_cast<size_t>(y) * surface->pitch);
}

void FillBlack(SDL_Surface* surface, const PixelLayout& layout, int left, int top, int width,
               int height) {
    if (width <= 0 || height <= 0)
        return;
    for (int y = top; y < top + height; ++y)
        std::fill_n(Row(surface, y) + left, width, layout.opaque);
}

} // namespace

Placement PlacePicture(int outputWidth, int outputHeight, int width, int height) {
    Placement placed;
    if (width <= 0 || height <= 0)
        return placed;
    // A 640 × 480 picture in 1920 × 1080 gets min(3, 2) = 2, left 320 and top 60. In an output 600
    // wide the division gives 0, the scale is raised to 1 and left becomes -20.
    placed.scale = std::max(1, std::min(outputWidth / width, outputHeight / height));
    placed.left = (outputWidth - width * placed.scale) / 2;
    placed.top = (outputHeight - height * placed.scale) / 2;
    return placed;
}

bool WindowSurface::Open(SDL_Window* window) {
    // Closing first means that a failed Open leaves the object closed, not tied to its earlier
    // window.
    Close();
    if (!window)
        return false;
    // The window system's own pixels, not a texture of a hidden renderer:
    // SDL decides this once, at the first window surface it makes.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    PixelLayout layout;
    if (!surface || !LayoutOf(surface->format, layout))
        return false;
    window_ = window;
    return true;
}

void WindowSurface::Close() {
    // The surface belongs to SDL, so it is only forgotten here. The drawn size may stay, because a
    // null drawn_ matches no surface.
    window_ = nullptr;
    drawn_ = nullptr;
}

// SDL may give a new surface the old one's address, but only at another
// size.
bool WindowSurface::IsDrawn(const SDL_Surface* surface) const {
    return surface && surface == drawn_ && surface->w == drawnWidth_ && surface->h == drawnHeight_;
}

SDL_Surface* WindowSurface::CurrentSurface() {
    return window_ ? SDL_GetWindowSurface(window_) : nullptr;
}

bool WindowSurface::Present(const RGBA* pixels, int width, int height, Placement& placed) {
    SDL_Surface* surface = CurrentSurface();
    PixelLayout layout;
    if (!surface || !LayoutOf(surface->format, layout) || width <= 0 || height <= 0)
        return false;
    placed = PlacePicture(surface->w, surface->h, width, height);
    // A picture larger than the window (a window manager that refused the
    // size; the scale is 1 then) shows its middle, as the renderer would.
    const int left = std::max(0, placed.left);
    const int top = std::max(0, placed.top);
    // Nonzero only when the picture overhangs the window: left -20 becomes column 0 of the window
    // and column 20 of the picture.
    const int fromX = left - placed.left;
    const int fromY = top - placed.top;
    // Limits the copy to what fits both the rest of the picture and the rest of the window, so no
    // row is written past its end. With 640 columns in a window of 600, min(620, 600) = 600.
    const int shownWidth = std::min(width - fromX, (surface->w - left) / placed.scale);
    const int shownHeight = std::min(height - fromY, (surface->h - top) / placed.scale);
    const int pictureWidth = shownWidth * placed.scale;
    const int pictureHeight = shownHeight * placed.scale;
    FillBlack(surface, layout, 0, 0, surface->w, top);
    for (int y = 0; y < shownHeight; ++y) {
        const int firstRow = top + y * placed.scale;
        uint32_t* row = Row(surface, firstRow) + left;
        if (pixels)
            ConvertRow(layout, pixels + static_cast<size_t>(fromY + y) * width + fromX, row,
                       shownWidth, placed.scale);
        else
            std::fill_n(row, pictureWidth, layout.opaque);
        // The row is converted once, and its copies are taken from the finished pixels in the
        // window.
        for (int repeat = 1; repeat < placed.scale; ++repeat)
            std::memcpy(Row(surface, firstRow + repeat) + left, row,
                        static_cast<size_t>(pictureWidth) * sizeof(uint32_t));
    }
    const int below = top + pictureHeight;
    FillBlack(surface, layout, 0, below, surface->w, surface->h - below);
    // The side strips cover only the picture's rows, as the strips above and below already span
    // the full width.
    FillBlack(surface, layout, 0, top, left, pictureHeight);
    FillBlack(surface, layout, left + pictureWidth, top, surface->w - left - pictureWidth,
              pictureHeight);
    // Recorded before the update, so ShowAgain can retry with these pixels even if showing them
    // fails.
    drawn_ = surface;
    drawnWidth_ = surface->w;
    drawnHeight_ = surface->h;
    return SDL_UpdateWindowSurface(window_) == 0;
}

bool WindowSurface::ShowAgain() {
    // Also covers a closed object, whose current surface is null.
    if (!IsDrawn(CurrentSurface()))
        return false;
    return SDL_UpdateWindowSurface(window_) == 0;
}

bool WindowSurface::Read(RGBA* pixels, int capacity, int* width, int* height) {
    SDL_Surface* surface = CurrentSurface();
    PixelLayout layout;
    if (!surface || !LayoutOf(surface->format, layout))
        return false;
    if (width)
        *width = surface->w;
    if (height)
        *height = surface->h;
    if (!pixels)
        return true;
    // Dividing avoids overflow in width × height. For 640 × 480, a capacity of 307200 gives 480
    // and passes, while 307199 gives 479 and fails. The size has already been stored by then, so a
    // caller still gets it on this failure.
    if (!IsDrawn(surface) || surface->w <= 0 || capacity / surface->w < surface->h)
        return false;
    for (int y = 0; y < surface->h; ++y) {
        const uint32_t* row = Row(surface, y);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = row[x];
            // The casts keep the low 8 bits after each shift, which drops the neighbouring
            // channels. Alpha is always given as 255.
            pixels[static_cast<size_t>(y) * surface->w + x] =
                RGBA{static_cast<uint8_t>(p >> layout.red), static_cast<uint8_t>(p >> layout.green),
                     static_cast<uint8_t>(p >> layout.blue), 255};
        }
    }
    return true;
}

} // namespace talvex::drivers
