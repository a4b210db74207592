#pragma once
// The VGA's default 256-colour palette (the BIOS palette of the 256-colour
// graphics mode), its 6-bit components multiplied by 4, all opaque.
#include "common/Color.h"

#include <array>

namespace talvex::tools {

namespace detail {

// One hue circle of 24 colours through five component values from low to
// high, from blue through magenta, red, yellow and green to cyan.
constexpr void HueCircle(std::array<RGBA, 256>& palette, int start, const int (&steps)[5]) {
    int low = steps[0], high = steps[4];
    int rgb[24][3] = {};
    for (int i = 0; i < 4; ++i) {
        int up = steps[i], down = steps[4 - i];
        // blue to magenta, magenta to red, red to yellow, ... each in 4 steps
        int set[6][3] = {{up, low, high},   {high, low, down}, {high, up, low},
                         {down, high, low}, {low, high, up},   {low, down, high}};
        for (int s = 0; s < 6; ++s)
            for (int c = 0; c < 3; ++c)
                rgb[s * 4 + i][c] = set[s][c];
    }
    for (int i = 0; i < 24; ++i)
        palette[start + i] =
            RGBA{static_cast<uint8_t>(rgb[i][0] * 4), static_cast<uint8_t>(rgb[i][1] * 4),
                 static_cast<uint8_t>(rgb[i][2] * 4), 255};
}

constexpr std::array<RGBA, 256> MakeVgaPalette() {
    std::array<RGBA, 256> palette{};
    constexpr int ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    constexpr int grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) {
        palette[i] = RGBA{static_cast<uint8_t>(ega[i][0] * 4), static_cast<uint8_t>(ega[i][1] * 4),
                          static_cast<uint8_t>(ega[i][2] * 4), 255};
        uint8_t g = static_cast<uint8_t>(grey[i] * 4);
        palette[16 + i] = RGBA{g, g, g, 255};
    }
    // Three brightness groups of three saturations each: the component
    // values each circle steps through.
    constexpr int circles[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                   {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                   {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    for (int i = 0; i < 9; ++i)
        HueCircle(palette, 32 + 24 * i, circles[i]);
    for (int i = 248; i < 256; ++i)
        palette[i] = RGBA{0, 0, 0, 255};
    return palette;
}

} // namespace detail

constexpr std::array<RGBA, 256> VgaDefaultPalette = detail::MakeVgaPalette();

} // namespace talvex::tools
