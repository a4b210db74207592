#pragma once
// Encodes 8-bit FLC animations: a 128-byte header, a first frame with the
// palette (COLOR_256) and the full picture (BYTE_RUN), DELTA_FLC frames for
// the rest, and the ring frame that turns the last frame back into the
// first, so players loop from the second frame on.
#include <array>
#include <cstdint>
#include <vector>

namespace talvex {

struct FlicColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};
using FlicPalette = std::array<FlicColor, 256>;

constexpr int MaxFlicSide = 65535;
constexpr int MaxFlicFrames = 65535;

// Every frame holds width × height palette indices, rows top to bottom.
// False for a size or frame count the format cannot hold, frames of the
// wrong size, or a file past 4 GiB.
bool EncodeFlc(int width, int height, uint32_t millisecondsPerFrame, const FlicPalette& palette,
               const std::vector<std::vector<uint8_t>>& frames, std::vector<uint8_t>& bytes);

} // namespace talvex
