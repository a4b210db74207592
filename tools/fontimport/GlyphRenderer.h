#pragma once
// Rasterises the 256 Latin-1 characters of a TrueType/OpenType font at one
// pixel size with FreeType, as white glyphs whose alpha is the coverage,
// all of the font's line height, optionally with a black outline or shadow.
#include "common/FontWriter.h"

#include <string>
#include <vector>

struct GlyphOptions {
    int pixelSize = 16;
    int faceIndex = 0;
    bool monochrome = false;
    int outline = 0; // pixels of black around every glyph
    int shadow = 0;  // pixels the black shadow lies right and down
};

// False with `error` set when the font cannot be read or not be set to the
// size. Control characters the font lacks are empty and as wide as a space;
// other missing characters show the font's missing-glyph shape.
bool RenderLatin1Glyphs(const std::string& fontPath, const GlyphOptions& options,
                        std::vector<FontGlyph>& glyphs, std::string& error);
