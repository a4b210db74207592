/*
 * Reads a bitmap font into one surface per glyph and draws text by turning each character into a
 * glyph index and blitting that glyph's pixels. Drawing takes its pixels from the current colour
 * variant: Load creates the first, and SetColor picks or adds others. Byte strings are widened
 * first, so both text forms share one path. For text boxes, words are split, laid into lines in
 * 64-bit columns, then either placed at screen positions for drawing or joined into strings.
 * Drawing and colour changes fail until a Load has succeeded.
 */
#include "graphics/Font.h"

#include "common/FontWriter.h"
#include "common/Windows1252.h"
#include "common/image/ByteSource.h"
#include "graphics/VideoDriver.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace talvex::graphics {

namespace {

constexpr int ByteGlyphCount = 256;
// The extended version: any number of glyphs, each header naming its
// character (32 bits at offset 4), RGBA pixels as in version 2.
constexpr int ExtendedVersion = ExtendedFontVersion;
// The highest Unicode code point; Load refuses an extended font with a character above it.
constexpr char32_t LastCharacter = 0x10FFFF;
// Only the first 8 bytes are used (signature, version at 4, glyph count at 6), but the whole
// header must be consumed for the first glyph to start in the right place.
constexpr size_t FileHeaderSize = 256;
constexpr size_t GlyphHeaderSize = 32;
// Pixels between lines of a box drawn without options; the default of TextBoxOptions::lineStep is
// the same.
constexpr int LineStep = 12;

// White space as the C locale sees it; characters above 127 never are.
bool IsBlank(char32_t c) {
    // The range from tab to carriage return includes the newline, so callers that treat newlines
    // apart must test for them first.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads one glyph. Its pixels are read before the glyph is sized, so a
// size larger than the file costs nothing.
bool ReadGlyph(std::FILE* file, int version, Surface& glyph, char32_t& code) {
    std::vector<uint8_t> header;
    if (!ReadExactly(file, GlyphHeaderSize, header))
        return false;
    const int width = LoadU16(header.data());
    const int height = LoadU16(header.data() + 2);
    code = static_cast<char32_t>(LoadU32(header.data() + 4));
    if (width > MaxSurfaceSide || height > MaxSurfaceSide)
        return false;
    // Version 1 stores one byte per pixel, which becomes the alpha of a white pixel; otherwise a
    // pixel is four bytes, RGBA.
    const size_t bytesPerPixel = version == 1 ? 1 : 4;
    std::vector<uint8_t> data;
    if (!ReadExactly(file, static_cast<size_t>(width) * height * bytesPerPixel, data))
        return false;
    glyph.ResizeCanvas(width, height);
    RGBA* out = glyph.Pixels();
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        if (version == 1)
            out[i] = RGBA{255, 255, 255, data[i]};
        else
            out[i] = RGBA{data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]};
    }
    return true;
}

} // namespace

// The weights add up to 255 but the sum is divided by 256, so results round down and stay within a
// byte. A channel of 255 moved toward 200 at alpha 128 gives (127 * 255 + 200 * 128) / 256 = 226,
// and a pixel alpha of 255 becomes 127.
RGBA RecolorGlyphPixel(RGBA pixel, RGBA color) {
    const int keep = 255 - color.alpha;
    auto channel = [&](uint8_t value, uint8_t target) {
        return static_cast<uint8_t>((keep * value + target * color.alpha) / 256);
    };
    return RGBA{channel(pixel.red, color.red), channel(pixel.green, color.green),
                channel(pixel.blue, color.blue),
                static_cast<uint8_t>((color.alpha * pixel.alpha) / 256)};
}

std::u32string Latin1Text(const std::string& bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    // The unsigned loop variable matters: where char is signed, a byte above 127 would otherwise
    // widen to a huge character number.
    for (unsigned char c : bytes)
        text += static_cast<char32_t>(c);
    return text;
}

// Each pass consumes at least one character, so the loop ends. "a  b\nc" gives "a", "b", "\n",
// "c". Text that opens with a blank other than a newline yields an empty first word, which later
// takes up one blank's width.
std::vector<std::u32string> SplitTextBoxWords(const std::u32string& text) {
    std::vector<std::u32string> words;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        if (text[i] == '\n') {
            words.emplace_back(U"\n");
            ++i;
        } else {
            size_t start = i;
            while (i < n && !IsBlank(text[i]))
                ++i;
            words.push_back(text.substr(start, i - start));
        }
        // Stops at a newline so that the next pass can make it a word of its own.
        while (i < n && text[i] != '\n' && IsBlank(text[i]))
            ++i;
    }
    return words;
}

Font::Font() = default;
Font::~Font() = default;

// Glyphs and characters are gathered in locals and moved into the members only once everything has
// been read, which is how a refused file leaves the font untouched.
bool Font::Load(FilePtr file) {
    if (!file)
        return false;
    std::vector<uint8_t> header;
    if (!ReadExactly(file.get(), FileHeaderSize, header) ||
        std::memcmp(header.data(), ".rfn", 4) != 0)
        return false;
    const int version = LoadU16(header.data() + 4);
    const int count = LoadU16(header.data() + 6);
    // Only complete fonts are accepted; the glyphs of a refused file are
    // not read, so the font keeps the glyphs its colours were made from.
    const bool extended = version == ExtendedVersion;
    // The conditional binds loosest: an extended font needs at least one glyph, any other must be
    // version 1 or 2 with exactly 256.
    if (extended ? count == 0 : (version != 1 && version != 2) || count != ByteGlyphCount)
        return false;
    std::vector<Surface> glyphs(count);
    std::vector<char32_t> codes;
    for (Surface& glyph : glyphs) {
        char32_t code = 0;
        if (!ReadGlyph(file.get(), extended ? 2 : version, glyph, code))
            return false;
        // An extended font's characters ascend, so each is found by search.
        if (extended) {
            // Strictly ascending, so a repeated character is refused too; the binary searches in
            // GlyphIndex and HasGlyph depend on this order.
            if (code > LastCharacter || (!codes.empty() && code <= codes.back()))
                return false;
            codes.push_back(code);
        }
    }
    file.reset();

    // No refusal is possible from here on, so the old contents can go.
    glyphs_ = std::move(glyphs);
    codes_ = std::move(codes);
    // Stays -1 for a 256-glyph font, which doesn't use it, and for an extended font without '?',
    // whose missing characters are then skipped.
    missingGlyph_ = -1;
    if (!codes_.empty()) {
        auto question = std::lower_bound(codes_.begin(), codes_.end(), U'?');
        if (question != codes_.end() && *question == U'?')
            missingGlyph_ = static_cast<int>(question - codes_.begin());
    }
    variants_.clear();
    // The untouched pixels are filed under opaque white, so asking for that colour finds them
    // instead of a recoloured copy, in which 255 would become 254.
    Variant plain{OpaqueWhite, {}};
    for (const Surface& glyph : glyphs_)
        plain.glyphPixels.emplace_back(
            glyph.Pixels(), glyph.Pixels() + glyph.Width() * static_cast<size_t>(glyph.Height()));
    variants_.push_back(std::move(plain));
    currentVariant_ = 0;
    return true;
}

// In a 256-glyph font '€' (U+20AC) maps to slot 128. A result of -1 means the character draws
// nothing and takes no width.
int Font::GlyphIndex(char32_t code) const {
    if (codes_.empty()) {
        if (glyphs_.empty())
            return -1;
        if (code < ByteGlyphCount)
            return static_cast<int>(code);
        int slot = Windows1252Slot(code);
        return slot >= 0 ? slot : '?';
    }
    auto found = std::lower_bound(codes_.begin(), codes_.end(), code);
    if (found != codes_.end() && *found == code)
        return static_cast<int>(found - codes_.begin());
    return missingGlyph_;
}

// Reuses the variant of a colour asked for before. New ones accumulate until the next successful
// Load clears them.
bool Font::SetColor(RGBA color) {
    if (!IsLoaded())
        return false;
    for (size_t i = 0; i < variants_.size(); ++i) {
        if (variants_[i].color == color) {
            currentVariant_ = static_cast<int>(i);
            return true;
        }
    }
    Variant variant{color, {}};
    // Starts from the glyphs as loaded, not from the current variant, so one colour never tints
    // another.
    for (const Surface& glyph : glyphs_) {
        const size_t count = static_cast<size_t>(glyph.Width()) * glyph.Height();
        std::vector<RGBA> pixels(glyph.Pixels(), glyph.Pixels() + count);
        for (RGBA& pixel : pixels)
            pixel = RecolorGlyphPixel(pixel, color);
        variant.glyphPixels.push_back(std::move(pixels));
    }
    variants_.push_back(std::move(variant));
    currentVariant_ = static_cast<int>(variants_.size()) - 1;
    return true;
}

bool Font::DrawText(int x, int y, const std::string& text) {
    return DrawText(x, y, Latin1Text(text));
}

bool Font::DrawText(int x, int y, const std::u32string& text) {
    if (!IsLoaded())
        return false;
    const Variant& variant = variants_[currentVariant_];
    // 64 bits, so that adding widths can't overflow before the range test below; widths only push
    // it right, so only the upper limit needs testing.
    long long position = x;
    for (char32_t c : text) {
        const int index = GlyphIndex(c);
        if (index < 0)
            continue;
        const Surface& glyph = glyphs_[index];
        if (position > INT_MAX)
            break;
        // An empty glyph has nothing to blit but still advances the position by its width.
        if (!glyph.Empty())
            video::DirectBlit(static_cast<int>(position), y, glyph.Width(), glyph.Height(),
                              variant.glyphPixels[index].data(), 2);
        position += glyph.Width();
    }
    return true;
}

// Follows the same rules as GlyphIndex but leaves out the '?' fallback; the two must change
// together.
bool Font::HasGlyph(char32_t code) const {
    if (codes_.empty())
        return !glyphs_.empty() && (code < ByteGlyphCount || Windows1252Slot(code) >= 0);
    return std::binary_search(codes_.begin(), codes_.end(), code);
}

// Adds up the same advances as DrawText, skipping the same characters, so measured and drawn
// widths agree.
long long Font::Width64(const std::u32string& text) const {
    long long width = 0;
    for (char32_t c : text) {
        const int index = GlyphIndex(c);
        if (index >= 0)
            width += glyphs_[index].Width();
    }
    return width;
}

int Font::StringWidth(const std::string& text) const {
    return StringWidth(Latin1Text(text));
}

int Font::StringWidth(const std::u32string& text) const {
    long long width = Width64(text);
    return width > INT_MAX ? INT_MAX : static_cast<int>(width);
}

int Font::Height() const {
    int height = 0;
    for (const Surface& glyph : glyphs_)
        height = std::max(height, glyph.Height());
    return height;
}

// Empty text gives no lines; other text gives at least one. Widths are compared with "greater
// than", so a word that ends exactly at the box's edge still fits.
std::vector<Font::LaidLine> Font::LayLines(int width, const std::u32string& text,
                                           const TextBoxOptions* options) const {
    std::vector<LaidLine> lines;
    if (text.empty())
        return lines;
    lines.emplace_back();
    // 64-bit columns: a long text cannot wrap them round.
    long long column = 0;
    // Looked up like any character: an extended font without a blank uses the width of its '?', or
    // 0.
    const long long space = Width64(U" ");
    // The column moves past the word and one blank, while the line's width leaves that blank out.
    // With a blank of 5, words of 30 and 40 land at columns 0 and 35 and the line is 75 wide.
    auto place = [&](std::u32string word, long long wordWidth) {
        lines.back().words.push_back(LaidWord{column, std::move(word)});
        lines.back().width = column + wordWidth;
        column += wordWidth + space;
    };
    auto newLine = [&] {
        lines.emplace_back();
        column = 0;
    };
    for (std::u32string& word : SplitTextBoxWords(text)) {
        const long long wordWidth = Width64(word);
        if (!options) {
            // The test comes before drawing, so a first word wider than the
            // box starts one line down, and the newline word is drawn.
            if (word == U"\n" || column + wordWidth > width)
                newLine();
            place(std::move(word), wordWidth);
            continue;
        }
        if (word == U"\n") {
            newLine();
            continue;
        }
        // An overlong word stays on a line that is still empty, so no blank line appears above it.
        if (!lines.back().words.empty() && column + wordWidth > width)
            newLine();
        if (!options->breakWords || wordWidth <= width) {
            place(std::move(word), wordWidth);
            continue;
        }
        // Pieces as long as fit, at least one character each, a line each;
        // the last one goes on like a word.
        size_t start = 0;
        while (start < word.size()) {
            // Taking one character unconditionally guarantees progress even when a single glyph is
            // wider than the box.
            size_t end = start + 1;
            long long pieceWidth = Width64(word.substr(start, 1));
            while (end < word.size()) {
                long long next = pieceWidth + Width64(word.substr(end, 1));
                if (next > width)
                    break;
                pieceWidth = next;
                ++end;
            }
            // The first piece needs no new line, since the test before the loop has already left
            // an empty one. In a box of 50 with glyphs of 20, five letters become pieces of 2, 2
            // and 1.
            if (start > 0)
                newLine();
            place(word.substr(start, end - start), pieceWidth);
            start = end;
        }
    }
    return lines;
}

std::vector<Font::PlacedWord> Font::LayoutTextBox(int x, int y, int width, int offset,
                                                  const std::u32string& text,
                                                  const TextBoxOptions* options) const {
    std::vector<PlacedWord> placed;
    const long long step = options ? options->lineStep : LineStep;
    long long lineY = static_cast<long long>(y) + offset;
    // Words that end up beyond the int range are not placed.
    for (LaidLine& line : LayLines(width, text, options)) {
        long long shift = 0;
        if (options && options->align != TextBoxOptions::Align::Left) {
            // A line wider than the box gets no shift and starts at the left edge. A line of 60 in
            // a box of 100 moves by 40 when right-aligned and 20 when centred.
            shift = std::max(0LL, width - line.width);
            if (options->align == TextBoxOptions::Align::Center)
                shift /= 2;
        }
        for (LaidWord& word : line.words) {
            const long long wordX = x + shift + word.column;
            if (wordX >= INT_MIN && wordX <= INT_MAX && lineY >= INT_MIN && lineY <= INT_MAX)
                placed.push_back(PlacedWord{static_cast<int>(wordX), static_cast<int>(lineY),
                                            std::move(word.text)});
        }
        // Advances for lines without words as well, so line i sits i steps below the first.
        lineY += step;
    }
    return placed;
}

std::vector<std::u32string> Font::TextBoxLines(int width, const std::u32string& text,
                                               const TextBoxOptions* options) const {
    std::vector<std::u32string> lines;
    for (const LaidLine& line : LayLines(width, text, options)) {
        std::u32string joined;
        for (const LaidWord& word : line.words) {
            // Comparing addresses finds the first word of the line even when another word has the
            // same text.
            if (&word != &line.words.front())
                joined += U' ';
            joined += word.text;
        }
        lines.push_back(std::move(joined));
    }
    return lines;
}

bool Font::DrawTextBox(int x, int y, int width, int height, int offset, const std::string& text) {
    return DrawTextBox(x, y, width, height, offset, Latin1Text(text));
}

bool Font::DrawTextBox(int x, int y, int width, int height, int offset, const std::u32string& text,
                       const TextBoxOptions* options) {
    (void)height; // the box does not clip: text runs on below it
    if (!IsLoaded())
        return false;
    // Each word is drawn on its own in the current colour; the blanks between words are only gaps,
    // their glyphs are not drawn.
    for (const PlacedWord& word : LayoutTextBox(x, y, width, offset, text, options))
        DrawText(word.x, word.y, word.text);
    return true;
}

} // namespace talvex::graphics
