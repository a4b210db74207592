/*
 * Both builders write a 64-byte header and nine pieces of RGBA pixels; version 2 puts width and
 * height before each piece, version 1 one shared edge in the header.
 */
#pragma once
// .rws files built in memory for the window-style tests.
#include "common/Color.h"
#include "support/ByteWriter.h"

#include <cstdint>
#include <vector>

namespace talvex::test {

// Piece i is filled with StylePieceColor(i), opaque.
inline RGBA StylePieceColor(int i) {
    // Red runs from 20 for piece 0 to 180 for piece 8.
    return RGBA{static_cast<uint8_t>(20 * (i + 1)), 7, static_cast<uint8_t>(i), 255};
}

struct PieceSize {
    int width, height;
};

// The list must hold nine sizes or more.
inline std::vector<uint8_t> MakeStyleV2(const std::vector<PieceSize>& sizes) {
    std::vector<uint8_t> out{'.', 'r', 'w', 's'};
    Put16(out, 2);
    out.resize(64, 0);
    for (int i = 0; i < 9; ++i) {
        Put16(out, sizes[i].width);
        Put16(out, sizes[i].height);
        RGBA c = StylePieceColor(i);
        for (int p = 0; p < sizes[i].width * sizes[i].height; ++p)
            out.insert(out.end(), {c.red, c.green, c.blue, c.alpha});
    }
    return out;
}

inline std::vector<uint8_t> MakeStyleV1(int edge) {
    std::vector<uint8_t> out{'.', 'r', 'w', 's'};
    Put16(out, 1);
    // Stored in one byte, so an edge above 255 would disagree with the pixels below.
    out.push_back(static_cast<uint8_t>(edge));
    out.resize(64, 0);
    for (int i = 0; i < 9; ++i) {
        RGBA c = StylePieceColor(i);
        for (int p = 0; p < edge * edge; ++p)
            out.insert(out.end(), {c.red, c.green, c.blue, c.alpha});
    }
    return out;
}

} // namespace talvex::test
