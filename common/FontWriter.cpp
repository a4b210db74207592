/*
 * Turns lists of glyphs into the bytes of an .rfn font. Both public functions check their whole
 * input before they call the shared Encode, so refused input leaves the caller's `bytes` as it
 * was. Encode itself checks nothing and relies on those limits to fit its 16-bit fields.
 */
#include "common/FontWriter.h"

#include "common/ByteWriter.h"

namespace talvex {

namespace {

// The sides are checked before the product, as a negative one would become huge as size_t. The
// cast also keeps 65535 × 65535 from overflowing int. A 0 × 0 glyph without pixels passes.
bool GlyphFits(const FontGlyph& glyph) {
    return glyph.width >= 0 && glyph.height >= 0 && glyph.width <= MaxFontGlyphSide &&
           glyph.height <= MaxFontGlyphSide &&
           glyph.pixels.size() == static_cast<size_t>(glyph.width) * glyph.height;
}

// The header and every glyph; `characters` empty for the 256-glyph versions.
std::vector<uint8_t> Encode(const std::vector<FontGlyph>& glyphs,
                            const std::vector<char32_t>& characters, int version) {
    ByteWriter out;
    out.Text(".rfn");
    out.U16(version);
    out.U16(static_cast<unsigned>(glyphs.size()));
    // Pads the 8 bytes written so far with 248 zeros, so glyphs start at offset 256.
    out.Zeros(256 - out.Size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const FontGlyph& glyph = glyphs[i];
        out.U16(glyph.width);
        out.U16(glyph.height);
        // Both branches make a 32-byte glyph header: 4 + 28, or 4 + 4 + 24.
        if (characters.empty()) {
            out.Zeros(28);
        } else {
            out.U32(characters[i]);
            out.Zeros(24);
        }
        if (version == 1) {
            for (const RGBA& pixel : glyph.pixels)
                out.U8(pixel.alpha);
        } else {
            out.Pixels(glyph.pixels.data(), glyph.pixels.size());
        }
    }
    return out.Take();
}

} // namespace

bool EncodeFont(const std::vector<FontGlyph>& glyphs, int version, std::vector<uint8_t>& bytes) {
    if (glyphs.size() != FontGlyphCount || (version != 1 && version != 2))
        return false;
    for (const FontGlyph& glyph : glyphs)
        if (!GlyphFits(glyph))
            return false;
    bytes = Encode(glyphs, {}, version);
    return true;
}

bool EncodeExtendedFont(const std::vector<FontGlyph>& glyphs,
                        const std::vector<char32_t>& characters, std::vector<uint8_t>& bytes) {
    if (glyphs.size() != characters.size() || glyphs.empty() ||
        glyphs.size() > MaxExtendedFontGlyphs)
        return false;
    // Characters must strictly ascend, so duplicates fail too: 65, 66, 66 is refused at i = 2.
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (!GlyphFits(glyphs[i]) || characters[i] > 0x10FFFF ||
            (i > 0 && characters[i] <= characters[i - 1]))
            return false;
    bytes = Encode(glyphs, characters, ExtendedFontVersion);
    return true;
}

} // namespace talvex
