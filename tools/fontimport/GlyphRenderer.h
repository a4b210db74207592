#pragma once
// Rasterises characters of a TrueType/OpenType font at one pixel size with
// FreeType, as white glyphs whose alpha is the coverage, all of one cell
// height, each as wide as its advance, optionally with a black outline or
// shadow.
#include "common/FontWriter.h"
#include "common/Result.h"

#include <string>
#include <vector>

namespace talvex::tools {

// The line step of DrawTextBox, which the default size fits.
constexpr int TextBoxLineStep = 12;

struct GlyphOptions {
    int pixelSize = 0;  // 0: the largest size whose cells fit TextBoxLineStep
    int cellHeight = 0; // 0: tall enough for all the ink of the glyphs
    int faceIndex = 0;
    bool monochrome = false;
    int outline = 0; // pixels of black around every glyph
    int shadow = 0;  // pixels the black shadow lies right and down
};

// What the cells made of the glyphs.
struct GlyphReport {
    int pixelSize = 0;
    int cellHeight = 0;  // before outline or shadow
    int rowsLost = 0;    // glyphs that lost ink rows to a fixed cell height
    int columnsLost = 0; // glyphs whose ink is wider than their advance
    int missing = 0;     // characters the font does not have (control characters aside)
};

// The characters of a 256-glyph font, slot by slot: Latin-1, with the
// characters of Windows-1252 in slots 128 to 159 where it defines them.
std::vector<char32_t> ByteFontCharacters();

struct RenderedFont {
    std::vector<FontGlyph> glyphs; // one per character, in the order given
    GlyphReport report;
};

// The glyphs, or a failure saying why the font cannot be read or not be set
// to the size. Control characters the font lacks are empty and as wide as a
// space; other missing characters show the font's missing-glyph shape.
Result<RenderedFont> RenderGlyphs(const std::string& fontPath, const GlyphOptions& options,
                                  const std::vector<char32_t>& characters);

} // namespace talvex::tools
