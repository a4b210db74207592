#pragma once
// A bitmap font of 256 glyphs read from a .rfn file. Each text colour asked
// for gets a recoloured copy of all glyphs, kept for the font's life.
#include "common/Color.h"
#include "common/FileHandle.h"
#include "common/Surface.h"

#include <string>
#include <vector>

namespace talvex::graphics {

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Closes the file in every case; on failure the font keeps what it had.
    bool Load(FilePtr file);
    bool SetColor(RGBA color);
    bool DrawText(int x, int y, const std::string& text);
    bool DrawTextBox(int x, int y, int width, int height, int offset, const std::string& text);
    int StringWidth(const std::string& text) const;
    int Height() const;
    bool IsLoaded() const { return currentVariant_ >= 0; }

    // Where DrawTextBox puts each word, in drawing order.
    struct PlacedWord {
        int x;
        int y;
        std::string text;
    };
    std::vector<PlacedWord> LayoutTextBox(int x, int y, int width, int offset,
                                          const std::string& text) const;

private:
    long long Width64(const std::string& text) const;

    struct Variant {
        RGBA color;
        std::vector<std::vector<RGBA>> glyphPixels; // one per glyph
    };
    std::vector<Surface> glyphs_;
    std::vector<Variant> variants_;
    int currentVariant_ = -1;
};

// A glyph pixel recoloured for a text colour, in integer arithmetic:
// channels move toward the colour by its alpha, alpha scales by it.
RGBA RecolorGlyphPixel(RGBA pixel, RGBA color);
// DrawTextBox's words: runs of non-blanks, and each newline on its own as
// the word "\n"; blanks other than newlines between words are dropped.
std::vector<std::string> SplitTextBoxWords(const std::string& text);

} // namespace talvex::graphics
