/*
 * Turns exactly 256 glyphs into one byte buffer: a header padded to 256 bytes, then for each glyph
 * a 32-byte header and its pixels.
 */
#include "common/FontWriter.h"

#include "common/ByteWriter.h"

namespace talvex {

bool EncodeFont(const std::vector<FontGlyph>& glyphs, int version, std::vector<uint8_t>& bytes) {
    if (glyphs.size() != FontGlyphCount || (version != 1 && version != 2))
        return false;
    for (const FontGlyph& glyph : glyphs)
        if (glyph.width < 0 || glyph.height < 0 || glyph.width > MaxFontGlyphSide ||
            glyph.height > MaxFontGlyphSide ||
            glyph.pixels.size() != static_cast<size_t>(glyph.width) * glyph.height)
            return false;

    // Every glyph has passed the checks by now and `bytes` is set only at the end, so a refused
    // font leaves the caller's buffer as it was.
    ByteWriter out;
    out.Text(".rfn");
    out.U16(version);
    out.U16(FontGlyphCount);
    out.Zeros(256 - out.Size());
    for (const FontGlyph& glyph : glyphs) {
        out.U16(glyph.width);
        out.U16(glyph.height);
        out.Zeros(28);
        if (version == 1) {
            for (const RGBA& pixel : glyph.pixels)
                out.U8(pixel.alpha);
        } else {
            out.Pixels(glyph.pixels.data(), glyph.pixels.size());
        }
    }
    bytes = out.Take();
    return true;
}

} // namespace talvex
