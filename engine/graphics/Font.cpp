/*
 * Loads 256 glyphs, one per byte value, and draws text with copies recoloured for the current
 * colour. Load fills glyphs_ and a first, plain variant; SetColor finds or builds a variant and
 * makes it current. DrawText takes sizes from glyphs_ and pixels from that variant, so the two
 * must keep the same glyph order. LayoutTextBox splits a text into words and places them, and
 * DrawTextBox draws the result. Drawing and SetColor fail until a Load has succeeded.
 */
#include "graphics/Font.h"

#include "common/image/ByteSource.h"
#include "graphics/VideoDriver.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace talvex::graphics {

namespace {

constexpr int GlyphCount = 256;
constexpr size_t FileHeaderSize = 256;
constexpr size_t GlyphHeaderSize = 32;
// Pixels from one text box line to the next, whatever the font's Height().
constexpr int LineStep = 12;

// White space as the C locale sees it; bytes above 127 never are.
bool IsBlank(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads one glyph. Its pixels are read before the glyph is sized, so a
// size larger than the file costs nothing.
bool ReadGlyph(std::FILE* file, int version, Surface& glyph) {
    std::vector<uint8_t> header;
    if (!ReadExactly(file, GlyphHeaderSize, header))
        return false;
    const int width = LoadU16(header.data());
    const int height = LoadU16(header.data() + 2);
    // Both sides are bounded before their product sets the size of the read.
    if (width > MaxSurfaceSide || height > MaxSurfaceSide)
        return false;
    // Version 1 stores one alpha byte per pixel, loaded as white; version 2 stores all four
    // channels.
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

RGBA RecolorGlyphPixel(RGBA pixel, RGBA color) {
    const int keep = 255 - color.alpha;
    // Dividing by 256 loses a little: 255 recoloured with an opaque 255 gives 65025 / 256 = 254.
    auto channel = [&](uint8_t value, uint8_t target) {
        return static_cast<uint8_t>((keep * value + target * color.alpha) / 256);
    };
    return RGBA{channel(pixel.red, color.red), channel(pixel.green, color.green),
                channel(pixel.blue, color.blue),
                static_cast<uint8_t>((color.alpha * pixel.alpha) / 256)};
}

std::vector<std::string> SplitTextBoxWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        if (text[i] == '\n') {
            words.emplace_back("\n");
            ++i;
        } else {
            // Only a blank at the very start of the text leads to an empty word here, which
            // LayoutTextBox turns into an indent of one space.
            size_t start = i;
            while (i < n && !IsBlank(static_cast<unsigned char>(text[i])))
                ++i;
            words.push_back(text.substr(start, i - start));
        }
        // Stops at a newline, so that the next round makes it a word of its own.
        while (i < n && text[i] != '\n' && IsBlank(static_cast<unsigned char>(text[i])))
            ++i;
    }
    return words;
}

Font::Font() = default;
Font::~Font() = default;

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
    if ((version != 1 && version != 2) || count != GlyphCount)
        return false;
    // Read into a local list, so a glyph that fails halfway leaves the loaded font untouched.
    std::vector<Surface> glyphs(GlyphCount);
    for (Surface& glyph : glyphs)
        if (!ReadGlyph(file.get(), version, glyph))
            return false;
    file.reset();

    glyphs_ = std::move(glyphs);
    // Old variants hold pixel arrays of the old glyph sizes, which DrawText would pass along with
    // the new sizes.
    variants_.clear();
    // Stored under opaque white with its pixels as loaded, so asking for that colour finds this
    // entry and avoids the rounding loss of recolouring.
    Variant plain{OpaqueWhite, {}};
    for (const Surface& glyph : glyphs_)
        plain.glyphPixels.emplace_back(
            glyph.Pixels(), glyph.Pixels() + glyph.Width() * static_cast<size_t>(glyph.Height()));
    variants_.push_back(std::move(plain));
    currentVariant_ = 0;
    return true;
}

bool Font::SetColor(RGBA color) {
    if (!IsLoaded())
        return false;
    // A colour used before is found here, and its glyphs are not recoloured again.
    for (size_t i = 0; i < variants_.size(); ++i) {
        if (variants_[i].color == color) {
            currentVariant_ = static_cast<int>(i);
            return true;
        }
    }
    Variant variant{color, {}};
    // Starts from the loaded glyphs, not from the current variant, so one colour never tints the
    // next.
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
    if (!IsLoaded())
        return false;
    const Variant& variant = variants_[currentVariant_];
    // Summed in 64 bits because the widths of a long text can exceed an int; drawing stops once a
    // glyph would start beyond INT_MAX.
    long long position = x;
    // Unsigned, since a negative char would index before the first glyph.
    for (unsigned char c : text) {
        const Surface& glyph = glyphs_[c];
        if (position > INT_MAX)
            break;
        if (!glyph.Empty())
            video::DirectBlit(static_cast<int>(position), y, glyph.Width(), glyph.Height(),
                              variant.glyphPixels[c].data(), 2);
        position += glyph.Width();
    }
    return true;
}

long long Font::Width64(const std::string& text) const {
    if (glyphs_.empty())
        return 0;
    long long width = 0;
    for (unsigned char c : text)
        width += glyphs_[c].Width();
    return width;
}

// Stops at INT_MAX for very long texts instead of wrapping.
int Font::StringWidth(const std::string& text) const {
    long long width = Width64(text);
    return width > INT_MAX ? INT_MAX : static_cast<int>(width);
}

// The tallest glyph decides; without glyphs the result is 0.
int Font::Height() const {
    int height = 0;
    for (const Surface& glyph : glyphs_)
        height = std::max(height, glyph.Height());
    return height;
}

std::vector<Font::PlacedWord> Font::LayoutTextBox(int x, int y, int width, int offset,
                                                  const std::string& text) const {
    std::vector<PlacedWord> placed;
    // 64-bit positions: a long text cannot wrap them round; words that end
    // up beyond the int range are not placed.
    long long lineY = static_cast<long long>(y) + offset;
    long long column = 0;
    const long long space = Width64(" ");
    for (std::string& word : SplitTextBoxWords(text)) {
        // Measured before the word is moved into placed, because column still needs the width
        // afterwards.
        const long long wordWidth = Width64(word);
        // With width 100 and column 80, a word of 20 fits, while one of 21 goes 12 pixels down to
        // column 0. A word wider than the box is not split. A newline is placed and advances
        // column like other words.
        if (word == "\n" || column + wordWidth > width) {
            lineY += LineStep;
            column = 0;
        }
        const long long wordX = x + column;
        if (wordX >= INT_MIN && wordX <= INT_MAX && lineY >= INT_MIN && lineY <= INT_MAX)
            placed.push_back(
                PlacedWord{static_cast<int>(wordX), static_cast<int>(lineY), std::move(word)});
        column += wordWidth + space;
    }
    return placed;
}

bool Font::DrawTextBox(int x, int y, int width, int height, int offset, const std::string& text) {
    (void)height; // the box does not clip: text runs on below it
    if (!IsLoaded())
        return false;
    for (const PlacedWord& word : LayoutTextBox(x, y, width, offset, text))
        DrawText(word.x, word.y, word.text);
    return true;
}

} // namespace talvex::graphics
