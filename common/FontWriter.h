#pragma once
// Encodes .rfn fonts: 256 glyphs, each its own size. Version 1 stores one
// alpha byte per pixel (white glyphs), version 2 full RGBA pixels. The
// extended version 3 holds any number of glyphs (1 to 65535), each naming
// its character, in ascending order, with RGBA pixels.
#include "common/Color.h"

#include <cstdint>
#include <vector>

namespace talvex {

struct FontGlyph {
    int width = 0;
    int height = 0;
    std::vector<RGBA> pixels; // width × height, rows top to bottom
};

constexpr int FontGlyphCount = 256;
constexpr int MaxFontGlyphSide = 65535;
constexpr int ExtendedFontVersion = 3;
constexpr int MaxExtendedFontGlyphs = 65535;

// False when there are not exactly 256 glyphs, a glyph's pixels do not
// match its size, a side exceeds MaxFontGlyphSide or the version is not 1
// or 2. Version 1 keeps only each pixel's alpha.
bool EncodeFont(const std::vector<FontGlyph>& glyphs, int version, std::vector<uint8_t>& bytes);
// Version 3: glyph i shows characters[i]. False when the counts differ or
// are outside 1 to 65535, the characters do not ascend or pass U+10FFFF,
// or a glyph is as EncodeFont refuses it.
bool EncodeExtendedFont(const std::vector<FontGlyph>& glyphs,
                        const std::vector<char32_t>& characters, std::vector<uint8_t>& bytes);

} // namespace talvex
