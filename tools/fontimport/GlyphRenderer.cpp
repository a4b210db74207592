#include "GlyphRenderer.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <memory>

namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// Coverage of one glyph cell, 0..255 per pixel.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> values;
    uint8_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return values[static_cast<size_t>(y) * width + x];
    }
};

bool IsControl(int code) {
    return code < 32 || (code >= 127 && code < 160);
}

int RoundedPixels(FT_Pos value) {
    return static_cast<int>((value + 32) >> 6);
}

// Draws the glyph in the face's slot into a cell of the line height whose
// baseline lies `ascent` pixels below its top.
Coverage CellFromSlot(FT_GlyphSlot slot, int lineHeight, int ascent) {
    const FT_Bitmap& bitmap = slot->bitmap;
    int left = std::max(0, slot->bitmap_left);
    Coverage cell;
    cell.width = std::max(RoundedPixels(slot->advance.x), left + static_cast<int>(bitmap.width));
    cell.height = lineHeight;
    cell.values.assign(static_cast<size_t>(cell.width) * cell.height, 0);
    int top = ascent - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = top + static_cast<int>(row);
        if (y < 0 || y >= cell.height)
            continue;
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            uint8_t value;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                value = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1)
                value = static_cast<uint8_t>(source[column] * 255 / (bitmap.num_grays - 1));
            else
                value = 0;
            cell.values[static_cast<size_t>(y) * cell.width + left + column] = value;
        }
    }
    return cell;
}

// White glyph over an optional black effect layer that is `grow` pixels
// larger on each side given.
FontGlyph Compose(const Coverage& glyph, const GlyphOptions& options) {
    int before = options.outline;
    int after = options.outline + options.shadow;
    FontGlyph out;
    out.width = glyph.width + before + after;
    out.height = glyph.height + before + after;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    int radius = options.outline;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int gx = x - before, gy = y - before;
            int front = glyph.At(gx, gy);
            int back = 0;
            if (radius > 0) {
                for (int dy = -radius; dy <= radius && back < 255; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx)
                        if (dx * dx + dy * dy <= radius * radius + radius)
                            back = std::max<int>(back, glyph.At(gx + dx, gy + dy));
            } else if (options.shadow > 0) {
                back = glyph.At(gx - options.shadow, gy - options.shadow);
            }
            // front (white) over back (black)
            int alpha = front + back * (255 - front) / 255;
            RGBA& pixel = out.pixels[static_cast<size_t>(y) * out.width + x];
            uint8_t level = alpha ? static_cast<uint8_t>(front * 255 / alpha) : 255;
            pixel = RGBA{level, level, level, static_cast<uint8_t>(alpha)};
        }
    }
    return out;
}

} // namespace

bool RenderLatin1Glyphs(const std::string& fontPath, const GlyphOptions& options,
                        std::vector<FontGlyph>& glyphs, std::string& error) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        error = "FreeType could not start";
        return false;
    }
    LibraryPtr library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontPath.c_str(), options.faceIndex, &rawFace) != 0) {
        error = "not a font that FreeType can read";
        return false;
    }
    FacePtr face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, options.pixelSize) != 0) {
        error = "the font has no size of " + std::to_string(options.pixelSize) + " pixels";
        return false;
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    int ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    int descent = static_cast<int>((-metrics.descender + 63) >> 6);
    int lineHeight = std::max(1, ascent + descent);

    FT_Int32 flags = FT_LOAD_RENDER;
    if (options.monochrome)
        flags |= FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
    else
        flags |= FT_LOAD_TARGET_NORMAL;

    int spaceWidth = 0;
    if (FT_Load_Char(face.get(), ' ', flags) == 0)
        spaceWidth = RoundedPixels(face->glyph->advance.x);
    if (spaceWidth <= 0)
        spaceWidth = std::max(1, options.pixelSize / 4);

    glyphs.assign(FontGlyphCount, FontGlyph());
    for (int code = 0; code < FontGlyphCount; ++code) {
        FT_UInt index = FT_Get_Char_Index(face.get(), code);
        Coverage cell;
        if (index == 0 && IsControl(code)) {
            cell.width = spaceWidth;
            cell.height = lineHeight;
            cell.values.assign(static_cast<size_t>(cell.width) * cell.height, 0);
        } else {
            if (FT_Load_Glyph(face.get(), index, flags) != 0) {
                error = "character " + std::to_string(code) + " cannot be rendered";
                return false;
            }
            cell = CellFromSlot(face->glyph, lineHeight, ascent);
        }
        glyphs[code] = Compose(cell, options);
        if (glyphs[code].width > MaxFontGlyphSide || glyphs[code].height > MaxFontGlyphSide) {
            error = "glyphs too large for the font format";
            return false;
        }
    }
    return true;
}
