#pragma once
// Pictures and expected files made by the tests: BMP and PCX writers for
// sheets, and the bytes an .rts tileset of 16 × 16 tiles must have.
#include "common/Color.h"

#include <string>
#include <vector>

namespace talvex::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<RGBA> pixels;
    Picture() = default;
    Picture(int w, int h, RGBA fill = RGBA{0, 0, 0, 255})
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    RGBA& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const RGBA& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

void SavePng(const std::string& path, const Picture& picture);
// 24 bits, bottom-up, uncompressed; alpha is dropped.
void SaveBmp(const std::string& path, const Picture& picture);
// Three planes of 8 bits, run-length encoded; alpha is dropped.
void SavePcx(const std::string& path, const Picture& picture);

// The .rts file of these 16 × 16 tiles as the tools write it: not animated,
// an empty obstruction map stored with each tile.
std::vector<uint8_t> ExpectedRts(const std::vector<std::vector<RGBA>>& tiles);

} // namespace talvex::test
