#pragma once
// A bitmap font read from a .rfn file: 256 glyphs, one per byte value, or
// (the extended version) any number of glyphs, each for its character.
// Each text colour asked for gets a recoloured copy of all glyphs, kept
// for the font's life.
//
// Text comes as bytes (each byte its own glyph, as engine texts have it)
// or as Unicode characters (script text). In a 256-glyph font a character
// below 256 is the glyph of that byte, a character of Windows-1252's
// (— – … € “ ” ‘ ’ • and the rest) the glyph in its Windows-1252 slot, and
// every other character the glyph of '?'. In an extended font a character
// is its own glyph, and a character the font lacks is drawn as its '?'.
#include "common/Color.h"
#include "common/FileHandle.h"
#include "common/Surface.h"

#include <string>
#include <vector>

namespace talvex::graphics {

// How a text box lays out its lines, beyond what DrawTextBox does without
// options.
struct TextBoxOptions {
    enum class Align { Left, Center, Right };
    Align align = Align::Left;
    int lineStep = 12;
    // A word wider than the box is cut into pieces that fit (at least one
    // character each), one line each.
    bool breakWords = false;
};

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
    bool DrawText(int x, int y, const std::u32string& text);
    bool DrawTextBox(int x, int y, int width, int height, int offset, const std::string& text);
    // Without options, the text box as the byte version draws it; with
    // them, see TextBoxLines.
    bool DrawTextBox(int x, int y, int width, int height, int offset, const std::u32string& text,
                     const TextBoxOptions* options = nullptr);
    int StringWidth(const std::string& text) const;
    int StringWidth(const std::u32string& text) const;
    int Height() const;
    bool IsLoaded() const { return currentVariant_ >= 0; }
    // Glyphs the font holds: 256, more for an extended font, 0 unloaded.
    int GlyphCount() const { return static_cast<int>(glyphs_.size()); }
    // Whether the character has a glyph of its own rather than the '?' that
    // stands in for missing ones.
    bool HasGlyph(char32_t code) const;

    // Where DrawTextBox puts each word, in drawing order.
    struct PlacedWord {
        int x;
        int y;
        std::u32string text;
    };
    std::vector<PlacedWord> LayoutTextBox(int x, int y, int width, int offset,
                                          const std::u32string& text,
                                          const TextBoxOptions* options = nullptr) const;
    // The text of each line DrawTextBox draws, its words joined by single
    // blanks, so that DrawText of line i at the box's left edge (moved by
    // the alignment) and i line steps down draws what the box does. Without
    // options the box's own rules hold, quirks included: a first word wider
    // than the box leaves the first line empty; a newline starts a new line
    // and is drawn at its start. With options a newline only ends its line,
    // a line starts a word only after another word or at its start, and
    // `breakWords` cuts words wider than the box.
    std::vector<std::u32string> TextBoxLines(int width, const std::u32string& text,
                                             const TextBoxOptions* options = nullptr) const;

private:
    struct LaidWord {
        long long column;
        std::u32string text;
    };
    struct LaidLine {
        std::vector<LaidWord> words;
        long long width = 0;
    };
    std::vector<LaidLine> LayLines(int width, const std::u32string& text,
                                   const TextBoxOptions* options) const;
    // The glyph a character draws, or −1 for none.
    int GlyphIndex(char32_t code) const;
    long long Width64(const std::u32string& text) const;

    struct Variant {
        RGBA color;
        std::vector<std::vector<RGBA>> glyphPixels; // one per glyph
    };
    std::vector<Surface> glyphs_;
    // The character of each glyph, ascending; empty for 256-glyph fonts,
    // whose glyph c is byte c.
    std::vector<char32_t> codes_;
    int missingGlyph_ = -1; // '?' of an extended font
    std::vector<Variant> variants_;
    int currentVariant_ = -1;
};

// A glyph pixel recoloured for a text colour, in integer arithmetic:
// channels move toward the colour by its alpha, alpha scales by it.
RGBA RecolorGlyphPixel(RGBA pixel, RGBA color);
// DrawTextBox's words: runs of non-blanks, and each newline on its own as
// the word "\n"; blanks other than newlines between words are dropped.
// Blanks are those of the C locale below 128.
std::vector<std::u32string> SplitTextBoxWords(const std::u32string& text);
// Each byte as the character of that number (Latin-1).
std::u32string Latin1Text(const std::string& bytes);

} // namespace talvex::graphics
