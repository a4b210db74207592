/*
 * Loads a font with FreeType, draws the requested characters and fits them into cells of one
 * height. RenderGlyphs settles the size, and InkAtSize renders the characters at that size into
 * Ink records, measuring how far they reach above and below the baseline. The cell height and
 * baseline come from those extents unless the caller fixes the height. CellFromInk then places a
 * glyph's ink in its cell, and Compose adds the outline or shadow and turns coverage into pixels.
 * Results stay in the order of the characters given.
 */
#include "GlyphRenderer.h"

#include "common/Windows1252.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <memory>

namespace talvex::tools {

namespace {

// Must run after the faces are closed, because FT_Done_FreeType destroys the faces still open in
// the library. RenderGlyphs gets this order by declaring the library before the face.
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
    // Reading outside the cell gives 0, which lets Compose sample around the glyph without bounds
    // checks of its own.
    uint8_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return values[static_cast<size_t>(y) * width + x];
    }
};

bool IsControl(char32_t code) {
    return code < 32 || (code >= 127 && code < 160);
}

int RoundedPixels(FT_Pos value) {
    return static_cast<int>((value + 32) >> 6);
}

// A glyph as FreeType drew it: its ink, where the ink sits against the
// pen position and baseline, and the advance.
struct Ink {
    int advance = 0;
    int left = 0; // pen to the ink's left edge
    int top = 0;  // baseline to the ink's top edge, upwards
    Coverage coverage;
};

// Copies the bitmap out of the slot, because the next glyph loaded into the same face replaces it.
// Coverage comes out as 0 to 255 whatever the bitmap's format.
Ink InkFromSlot(FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    Ink ink;
    ink.advance = RoundedPixels(slot->advance.x);
    ink.left = slot->bitmap_left;
    ink.top = slot->bitmap_top;
    ink.coverage.width = static_cast<int>(bitmap.width);
    ink.coverage.height = static_cast<int>(bitmap.rows);
    ink.coverage.values.assign(static_cast<size_t>(bitmap.width) * bitmap.rows, 0);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            uint8_t value;
            // Mono rows pack eight pixels to a byte, leftmost in the top bit: column 10 is bit
            // 0x20 of byte 1. Grey levels are stretched so that num_grays - 1 becomes 255; other
            // modes count as empty.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                value = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1)
                value = static_cast<uint8_t>(source[column] * 255 / (bitmap.num_grays - 1));
            else
                value = 0;
            ink.coverage.values[static_cast<size_t>(row) * bitmap.width + column] = value;
        }
    }
    return ink;
}

// Rows with any coverage, so blank margins of a bitmap do not count as ink.
void InkRows(const Coverage& c, int& first, int& last) {
    // Without ink, `last` stays -1, which the callers test for.
    first = c.height, last = -1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.At(x, y)) {
                first = std::min(first, y);
                last = std::max(last, y);
                break;
            }
}

void InkColumns(const Coverage& c, int& first, int& last) {
    first = c.width, last = -1;
    for (int x = 0; x < c.width; ++x)
        for (int y = 0; y < c.height; ++y)
            if (c.At(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
                break;
            }
}

// The cell: as wide as the advance, `height` tall with the baseline
// `baseline` rows below its top. Ink that fits inside the advance is moved
// in where it overhangs; wider ink stays as close to its place as it can
// and is cut. Sets the flags when ink was cut.
Coverage CellFromInk(const Ink& ink, int height, int baseline, bool& rowsCut, bool& columnsCut) {
    Coverage cell;
    // A glyph with no advance, such as a combining mark, still gets one column.
    cell.width = std::max(1, ink.advance);
    cell.height = height;
    cell.values.assign(static_cast<size_t>(cell.width) * cell.height, 0);
    rowsCut = columnsCut = false;
    int firstRow, lastRow, firstColumn, lastColumn;
    InkRows(ink.coverage, firstRow, lastRow);
    InkColumns(ink.coverage, firstColumn, lastColumn);
    if (lastRow < 0)
        return cell;
    int inkWidth = lastColumn - firstColumn + 1;
    int left = ink.left + firstColumn; // where the ink's first column would fall
    // Ink that fits is kept between 0 and the spare width: 5 columns in a cell of 7 that would
    // start at 3 move to 2. For wider ink the limits swap: 9 columns in a cell of 6 may start from
    // -3 to 0, so the cell's width stays covered and three columns are cut.
    if (inkWidth <= cell.width)
        left = std::min(std::max(left, 0), cell.width - inkWidth);
    else
        left = std::min(std::max(left, cell.width - inkWidth), 0);
    // `y` counts from the bitmap's first row, blank rows included, so the top is not shifted by
    // firstRow; with the baseline at 9 and ink.top 7, bitmap row 0 lands in cell row 2.
    int top = baseline - ink.top;
    for (int y = firstRow; y <= lastRow; ++y)
        for (int x = firstColumn; x <= lastColumn; ++x) {
            uint8_t value = ink.coverage.At(x, y);
            if (!value)
                continue;
            int cx = left + x - firstColumn, cy = top + y;
            if (cy < 0 || cy >= cell.height) {
                rowsCut = true;
                continue;
            }
            if (cx < 0 || cx >= cell.width) {
                columnsCut = true;
                continue;
            }
            cell.values[static_cast<size_t>(cy) * cell.width + cx] = value;
        }
    return cell;
}

// White glyph over an optional black effect layer that is `grow` pixels
// larger on each side given.
FontGlyph Compose(const Coverage& glyph, const GlyphOptions& options) {
    // The glyph moves right and down by the outline alone; the shadow needs room on the far sides.
    // An 8x12 cell becomes 10x14 with an outline of 1 or a shadow of 2.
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
                // The outline is the strongest coverage within a disc around the pixel. The added
                // `radius` rounds the disc out: radius 1 allows a squared distance up to 2 and
                // takes in the diagonals, radius 2 allows 6 and leaves out the corners at 8.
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
            // Colour is stored without alpha multiplied in: front 128 over back 255 gives alpha
            // 255 and grey 128, over back 0 alpha 128 and white. A fully clear pixel skips the
            // division by 0 and becomes white.
            uint8_t level = alpha ? static_cast<uint8_t>(front * 255 / alpha) : 255;
            pixel = RGBA{level, level, level, static_cast<uint8_t>(alpha)};
        }
    }
    return out;
}

struct FaceInk {
    std::vector<Ink> glyphs;
    std::vector<bool> blank;        // control characters the font lacks
    int missing = 0;                // other characters the font lacks
    int ascent = 0, descent = 0;    // the font's own line
    int inkAbove = 0, inkBelow = 0; // rows of ink above and below the baseline
};

Result<FaceInk> InkAtSize(FT_Face face, int size, FT_Int32 flags,
                          const std::vector<char32_t>& characters) {
    FaceInk out;
    if (FT_Set_Pixel_Sizes(face, 0, size) != 0)
        return Failure{"the font has no size of " + std::to_string(size) + " pixels"};
    const FT_Size_Metrics& metrics = face->size->metrics;
    // Rounds up, so a partly used row counts: an ascender of 656 units (10.25 pixels) gives 11.
    // The descender is negative below the baseline, hence the sign.
    out.ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    out.descent = static_cast<int>((-metrics.descender + 63) >> 6);
    // Starting from the font's own line, the extents can grow with the ink but never shrink below
    // it.
    out.inkAbove = out.ascent;
    out.inkBelow = out.descent;
    int spaceWidth = 0;
    if (FT_Load_Char(face, ' ', flags) == 0)
        spaceWidth = RoundedPixels(face->glyph->advance.x);
    if (spaceWidth <= 0)
        spaceWidth = std::max(1, size / 4);
    out.glyphs.assign(characters.size(), Ink());
    out.blank.assign(characters.size(), false);
    out.missing = 0;
    for (size_t i = 0; i < characters.size(); ++i) {
        const char32_t code = characters[i];
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 && IsControl(code)) {
            out.blank[i] = true;
            out.glyphs[i].advance = spaceWidth;
            continue;
        }
        // Index 0 is the font's missing-glyph shape, which is loaded below like any other glyph,
        // so the character is counted and still drawn.
        out.missing += index == 0;
        if (FT_Load_Glyph(face, index, flags) != 0)
            return Failure{"character " + std::to_string(code) + " cannot be rendered"};
        Ink& ink = out.glyphs[i] = InkFromSlot(face->glyph);
        int first, last;
        InkRows(ink.coverage, first, last);
        if (last >= 0) {
            out.inkAbove = std::max(out.inkAbove, ink.top - first);
            out.inkBelow = std::max(out.inkBelow, last + 1 - ink.top);
        }
    }
    return out;
}

} // namespace

std::vector<char32_t> ByteFontCharacters() {
    std::vector<char32_t> characters(FontGlyphCount);
    for (int code = 0; code < FontGlyphCount; ++code)
        characters[code] = static_cast<char32_t>(code);
    // A zero in the table marks a slot without a Windows-1252 character; it keeps its own code.
    for (int i = 0; i < 32; ++i)
        if (Windows1252High[i])
            characters[128 + i] = Windows1252High[i];
    return characters;
}

Result<RenderedFont> RenderGlyphs(const std::string& fontPath, const GlyphOptions& options,
                                  const std::vector<char32_t>& characters) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return Failure{"FreeType could not start"};
    LibraryPtr library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontPath.c_str(), options.faceIndex, &rawFace) != 0)
        return Failure{"not a font that FreeType can read"};
    FacePtr face(rawFace);
    FT_Int32 flags = FT_LOAD_RENDER;
    if (options.monochrome)
        flags |= FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
    else
        flags |= FT_LOAD_TARGET_NORMAL;

    // The cell holds all the ink of the glyphs, or has the asked height
    // with the baseline where the font's own line puts it.
    const int effects = 2 * options.outline + options.shadow;
    int size = options.pixelSize;
    if (size == 0) {
        // Goes down from the line step, so the first size that fits is the largest up to it. Size
        // 1 is taken without a test. The chosen size is rendered again below, by the call that
        // also serves a size given by the caller.
        for (size = TextBoxLineStep; size > 1; --size) {
            Result<FaceInk> tried = InkAtSize(face.get(), size, flags, characters);
            if (!tried)
                return Failure{tried.Error()};
            if (tried->inkAbove + tried->inkBelow + effects <= TextBoxLineStep)
                break;
        }
    }
    Result<FaceInk> sized = InkAtSize(face.get(), size, flags, characters);
    if (!sized)
        return Failure{sized.Error()};
    const FaceInk& ink = *sized;
    int height = ink.inkAbove + ink.inkBelow;
    int baseline = ink.inkAbove;
    if (options.cellHeight > 0) {
        height = options.cellHeight;
        int line = std::max(1, ink.ascent + ink.descent);
        // Splits the height in the proportion of ascent to descent, rounded: ascent 9 and descent
        // 3 in a height of 16 give (144 + 6) / 12 = 12.
        baseline = (ink.ascent * height + line / 2) / line;
    }
    height = std::max(1, height);
    RenderedFont font;
    std::vector<FontGlyph>& glyphs = font.glyphs;
    GlyphReport& report = font.report;
    report.pixelSize = size;
    report.cellHeight = height;
    report.missing = ink.missing;

    glyphs.assign(characters.size(), FontGlyph());
    for (size_t i = 0; i < characters.size(); ++i) {
        bool rowsCut = false, columnsCut = false;
        Coverage cell = CellFromInk(ink.glyphs[i], height, baseline, rowsCut, columnsCut);
        report.rowsLost += rowsCut;
        report.columnsLost += columnsCut;
        glyphs[i] = Compose(cell, options);
        if (glyphs[i].width > MaxFontGlyphSide || glyphs[i].height > MaxFontGlyphSide)
            return Failure{"glyphs too large for the font format"};
    }
    return font;
}

} // namespace talvex::tools
