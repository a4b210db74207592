#pragma once
// Encodes .rws window styles, version 2: nine pieces (upper-left corner, top
// edge, upper-right corner, right edge, lower-right corner, bottom edge,
// lower-left corner, left edge, background), each with its own size.
#include "common/Color.h"

#include <array>
#include <cstdint>
#include <vector>

namespace talvex {

struct WindowStylePiece {
    int width = 0;
    int height = 0;
    std::vector<RGBA> pixels; // width × height, rows top to bottom
};

constexpr int WindowStylePieceCount = 9;
constexpr int MaxWindowStylePieceSide = 65535;

// False when a piece's pixels do not match its size or a side exceeds
// MaxWindowStylePieceSide.
bool EncodeWindowStyle(const std::array<WindowStylePiece, WindowStylePieceCount>& pieces,
                       std::vector<uint8_t>& bytes);

} // namespace talvex
