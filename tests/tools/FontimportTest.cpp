/*
 * Runs the fontimport tool on installed fonts, parses the .rfn files it writes and checks them
 * against FreeType's own rendering and the engine's Font reader. Each test writes to a scratch
 * directory of its own, asserts the exit status, then has the parser check the layout before it
 * looks at any glyph. Glyphs are kept in file order, so in the 256-slot fonts a character code is
 * also the index. FreeTypeReference fills 256 entries in the same slot order, which lets the tests
 * compare widths and ink slot by slot.
 */
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "common/Windows1252.h"
#include "graphics/Font.h"

#include <algorithm>
#include <filesystem>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::test;

namespace {

// The tests pass this path to the tool mostly without checking that it exists, so the font must be
// installed for them to pass.
const std::string DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One glyph as stored: rgba holds width * height * 4 bytes, with the alpha byte last in each
// pixel.
struct RfnGlyph {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Parses a .rfn file of `version`, checking its layout on the way: 256
// glyphs for version 2, glyphs with their characters for version 3.
bool ParseRfnVersion(const std::vector<uint8_t>& file, unsigned version,
                     std::vector<RfnGlyph>& glyphs, std::vector<char32_t>* characters) {
    // The size test comes first because the reads of the signature, version and count after it
    // need those bytes to exist.
    if (file.size() < 256 || std::string(file.begin(), file.begin() + 4) != ".rfn" ||
        U16At(file, 4) != version || (version == 2 && U16At(file, 6) != 256))
        return false;
    const unsigned count = U16At(file, 6);
    // Glyph records start right after the 256-byte header.
    size_t at = 256;
    for (unsigned c = 0; c < count; ++c) {
        // A record is 32 bytes of header and then its pixels, so a 7 x 12 glyph takes 32 + 336 =
        // 368 bytes. A file that ends inside either part is refused.
        if (at + 32 > file.size())
            return false;
        RfnGlyph g;
        g.width = U16At(file, at);
        g.height = U16At(file, at + 2);
        // Pushed once per glyph, so characters[i] belongs to glyphs[i]. Version 2 callers pass
        // null, as the slot number itself is the character there.
        if (characters)
            characters->push_back(U32At(file, at + 4));
        at += 32;
        // Widened before multiplying so that large sizes read from the file do not overflow an
        // int.
        size_t size = static_cast<size_t>(g.width) * g.height * 4;
        if (at + size > file.size())
            return false;
        g.rgba.assign(file.begin() + at, file.begin() + at + size);
        at += size;
        glyphs.push_back(std::move(g));
    }
    // The last glyph must end exactly at the end of the file; trailing bytes fail the parse.
    return at == file.size();
}

bool ParseRfn(const std::vector<uint8_t>& file, std::vector<RfnGlyph>& glyphs) {
    return ParseRfnVersion(file, 2, glyphs, nullptr);
}

// Sums the alpha bytes, which start at index 3 and repeat every fourth byte. 0 means the glyph is
// fully transparent or has no pixels.
int Coverage(const RfnGlyph& g) {
    int sum = 0;
    for (size_t i = 3; i < g.rgba.size(); i += 4)
        sum += g.rgba[i];
    return sum;
}

TEST(Fontimport, RasterisesLatin1AtTwoSizes) {
    std::string dir = ScratchDir("font-sizes");
    std::vector<std::vector<RfnGlyph>> fonts;
    // Each size keeps its own file because the engine's reader opens both again at the end.
    // fonts[0] is size 10 and fonts[1] is size 24.
    for (const char* size : {"10", "24"}) {
        std::string out = dir + "/f" + size + ".rfn";
        ToolResult r = RunTool("fontimport", {"--size", size, DejaVu, out});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<RfnGlyph> glyphs;
        ASSERT_TRUE(ParseRfn(ReadBytes(out), glyphs)) << size;
        fonts.push_back(glyphs);
    }
    for (const auto& glyphs : fonts) {
        // Slot 0 serves as the yardstick: the format stores a height per glyph, but a font must
        // use a single one.
        int height = glyphs[0].height;
        for (const RfnGlyph& g : glyphs)
            EXPECT_EQ(g.height, height); // one line height
        // white, coverage as alpha
        for (size_t i = 0; i < glyphs['A'].rgba.size(); i += 4)
            ASSERT_TRUE(glyphs['A'].rgba[i] == 255 && glyphs['A'].rgba[i + 1] == 255 &&
                        glyphs['A'].rgba[i + 2] == 255);
        EXPECT_GT(Coverage(glyphs['A']), 0);
        EXPECT_GT(Coverage(glyphs[0xE9]), 0); // é
        // Windows-1252's characters in its slots: €, –, —, …, “
        for (int c : {0x80, 0x96, 0x97, 0x85, 0x93})
            EXPECT_GT(Coverage(glyphs[c]), 0) << c;
        // The em dash in 0x97 must be wider than the en dash in 0x96. Treated as Latin-1 control
        // codes, both would be blank and equally wide.
        EXPECT_GT(glyphs[0x97].width, glyphs[0x96].width);
        // control characters the font lacks: empty, as wide as a space
        for (int c : {1, 9, 31, 127, 0x81, 0x9D}) {
            // 0x81 and 0x9D have no character in Windows-1252, so they count as control characters
            // like the others here.
            EXPECT_EQ(glyphs[c].width, glyphs[' '].width) << c;
            EXPECT_EQ(Coverage(glyphs[c]), 0) << c;
        }
        EXPECT_GT(glyphs['W'].width, glyphs['i'].width);
    }
    EXPECT_GT(fonts[1][0].height, fonts[0][0].height);

    // The engine's font reader takes both and measures as the file says.
    for (size_t i = 0; i < fonts.size(); ++i) {
        Font font;
        std::string path = dir + "/f" + (i == 0 ? "10" : "24") + ".rfn";
        ASSERT_TRUE(font.Load(FilePtr(std::fopen(path.c_str(), "rb"))));
        EXPECT_EQ(font.Height(), fonts[i][0].height);
        // The width of a string is the plain sum of its glyph widths, with no kerning or extra
        // spacing. The \xE9 escape ends at the space, so the string is four bytes long.
        EXPECT_EQ(font.StringWidth("W\xE9 i"), fonts[i]['W'].width + fonts[i][0xE9].width +
                                                   fonts[i][' '].width + fonts[i]['i'].width);
    }
    EXPECT_GT(fonts[1]['M'].width, fonts[0]['M'].width);
}

TEST(Fontimport, MonochromeOutlineShadowAndPreview) {
    std::string dir = ScratchDir("font-effects");
    std::vector<RfnGlyph> plain, mono, outline, shadow;
    // All four fonts use size 14, so any difference between them comes from the effect alone.
    ASSERT_EQ(RunTool("fontimport", {"--size", "14", DejaVu, dir + "/p.rfn"}).status, 0);
    ASSERT_EQ(RunTool("fontimport", {"--size", "14", "--mono", DejaVu, dir + "/m.rfn"}).status, 0);
    ToolResult r = RunTool("fontimport", {"--size", "14", "--outline", "2", "--preview",
                                          dir + "/preview.png", DejaVu, dir + "/o.rfn"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(
        RunTool("fontimport", {"--size", "14", "--shadow", "1", DejaVu, dir + "/s.rfn"}).status, 0);
    ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/p.rfn"), plain));
    ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/m.rfn"), mono));
    ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/o.rfn"), outline));
    ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/s.rfn"), shadow));

    // Without antialiasing a pixel is either fully clear or fully opaque.
    for (size_t i = 3; i < mono['g'].rgba.size(); i += 4)
        ASSERT_TRUE(mono['g'].rgba[i] == 0 || mono['g'].rgba[i] == 255);
    // An outline of 2 adds two pixels on each side, 2 + 2 = 4 in both directions, while a shadow
    // of 1 adds a single column.
    EXPECT_EQ(outline['A'].width, plain['A'].width + 4);
    EXPECT_EQ(outline['A'].height, plain['A'].height + 4);
    EXPECT_EQ(shadow['A'].width, plain['A'].width + 1);
    bool black = false;
    // Plain glyphs are white, so an opaque pixel with no red can only come from the outline.
    for (size_t i = 0; i < outline['A'].rgba.size(); i += 4)
        black |= outline['A'].rgba[i] == 0 && outline['A'].rgba[i + 3] == 255;
    EXPECT_TRUE(black);
    EXPECT_GT(Coverage(outline['A']), Coverage(plain['A']));

    std::vector<uint8_t> png = ReadBytes(dir + "/preview.png");
    ASSERT_GT(png.size(), 24u);
    // A PNG starts with the byte 0x89, so the letters sit at offsets 1 to 3.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

// What FreeType itself draws for a character: the ink's total coverage,
// its width in columns, and the advance in whole pixels.
struct Reference {
    bool blank = false; // a control character the font lacks
    long long ink = 0;
    // Zero or less when there is no ink, which the tests treat as fitting the advance.
    int inkColumns = 0;
    int advance = 0;
};

// Returns an empty vector when FreeType cannot start, open the font or set the size; otherwise 256
// entries, one per slot.
std::vector<Reference> FreeTypeReference(const std::string& path, int size) {
    std::vector<Reference> out(256);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return {};
    // A pixel width of 0 tells FreeType to use the same value as the height.
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, size) != 0) {
        // Closing the library also frees a face that was opened before the size was refused.
        FT_Done_FreeType(library);
        return {};
    }
    for (int code = 0; code < 256; ++code) {
        // Slots 128 to 159 hold Windows-1252's characters where it has them.
        char32_t character = code;
        // Slot 128 becomes U+20AC, the euro sign. A zero table entry leaves the code as it is, so
        // it can still count as a control character below.
        if (code >= 128 && code < 160 && Windows1252High[code - 128])
            character = Windows1252High[code - 128];
        FT_UInt index = FT_Get_Char_Index(face, character);
        // Index 0 is the font's missing-glyph picture. Only control characters without a glyph are
        // blank; a missing printable character is still drawn with that picture and compared.
        if (index == 0 && (character < 32 || (character >= 127 && character < 160))) {
            out[code].blank = true;
            continue;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        const FT_Bitmap& b = face->glyph->bitmap;
        // Start values beyond both ends, so the first inked pixel sets both. A bitmap without ink
        // leaves last - first + 1 at minus its width, or 0 when it is empty.
        int first = static_cast<int>(b.width), last = -1;
        for (unsigned y = 0; y < b.rows; ++y)
            for (unsigned x = 0; x < b.width; ++x) {
                // Scales grey levels to 0 to 255, the range of the alpha bytes; with 256 levels
                // the value is unchanged. Rows are stepped by pitch because they may be padded
                // beyond the width.
                unsigned value = b.buffer[y * b.pitch + x] * 255 / (b.num_grays - 1);
                out[code].ink += value;
                if (value) {
                    first = std::min(first, static_cast<int>(x));
                    last = std::max(last, static_cast<int>(x));
                }
            }
        out[code].inkColumns = last - first + 1;
        // The advance is in 1/64 pixel, and adding 32 rounds to the nearest whole pixel: 7.5
        // pixels is 480, and (480 + 32) >> 6 = 8.
        out[code].advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return out;
}

// The same sum as Coverage, but in the type of Reference::ink so that the two compare exactly.
long long AlphaSum(const RfnGlyph& g) {
    long long sum = 0;
    for (size_t i = 3; i < g.rgba.size(); i += 4)
        sum += g.rgba[i];
    return sum;
}

// The count a warning of the tool reports, 0 when it printed none.
int WarningCount(const std::string& err, const std::string& what) {
    // The text in `what` becomes part of the pattern, so characters special to regular expressions
    // would need escaping.
    std::smatch match;
    if (!std::regex_search(err, match, std::regex("warning: ([0-9]+) glyphs " + what)))
        return 0;
    return std::stoi(match[1]);
}

TEST(Fontimport, EveryGlyphWholeAndEveryAdvanceKept) {
    std::vector<std::string> fonts;
    for (const char* dir : {"/usr/share/fonts/opentype/urw-base35"})
        if (std::filesystem::is_directory(dir))
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.path().extension() == ".otf")
                    fonts.push_back(entry.path().string());
    const std::string mono = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";
    if (fonts.empty() || !std::filesystem::exists(mono))
        GTEST_SKIP() << "fonts-urw-base35 or fonts-liberation is not installed";
    // Directory order is unspecified; sorting keeps the order of the cases the same between runs.
    std::sort(fonts.begin(), fonts.end());
    struct Case {
        std::string font;
        int size;
    };
    std::vector<Case> cases = {{mono, 9}, {mono, 14}, {DejaVu, 14}};
    for (const std::string& font : fonts)
        for (int size : {9, 14, 24})
            cases.push_back({font, size});
    std::string dir = ScratchDir("font-ink");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font + " at " + std::to_string(c.size));
        std::vector<Reference> reference = FreeTypeReference(c.font, c.size);
        // An empty reference means FreeType could not use the font, and the loop below would then
        // index past its end.
        ASSERT_EQ(reference.size(), 256u);
        ToolResult r =
            RunTool("fontimport", {"--size", std::to_string(c.size), c.font, dir + "/f.rfn"});
        ASSERT_EQ(r.status, 0) << r.err;
        // No fixed height is given here, so the line must be tall enough for all the ink.
        EXPECT_EQ(WarningCount(r.err, "lost rows"), 0) << r.err;
        std::vector<RfnGlyph> glyphs;
        ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/f.rfn"), glyphs));
        int wider = 0;
        for (int code = 0; code < 256; ++code) {
            const Reference& ref = reference[code];
            if (ref.blank)
                continue;
            // As wide as the advance; all the ink when it fits in that width.
            EXPECT_EQ(glyphs[code].width, std::max(1, ref.advance)) << code;
            // With an advance of 5 and 6 columns of ink, a column has to be cut, so the ink sum
            // cannot match and the glyph is only counted. A zero advance still gives a glyph one
            // pixel wide.
            if (ref.inkColumns > std::max(1, ref.advance)) {
                ++wider;
            } else {
                EXPECT_EQ(AlphaSum(glyphs[code]), ref.ink) << code;
            }
        }
        // The tool must warn about exactly the glyphs found too wide here, and print no such
        // warning when there are none.
        EXPECT_EQ(WarningCount(r.err, "have ink wider"), wider) << r.err;
        if (c.font == mono) {
            // In a monospaced font even the pictures standing in for missing characters must be as
            // wide as the space.
            for (int code = 33; code < 256; ++code)
                if (!reference[code].blank) {
                    EXPECT_EQ(glyphs[code].width, glyphs[' '].width) << code;
                }
        }
    }
}

TEST(Fontimport, DefaultSizeFitsTheTextBoxLineAndAFixedHeightCountsCutGlyphs) {
    std::string dir = ScratchDir("font-default");
    const std::string sans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    for (const std::string& font : {DejaVu, sans}) {
        SCOPED_TRACE(font);
        if (!std::filesystem::exists(font))
            continue;
        ASSERT_EQ(RunTool("fontimport", {font, dir + "/default.rfn"}).status, 0);
        // The largest size whose glyphs are at most 12 pixels tall.
        int fitting = 0;
        for (int size = 1; size <= 16; ++size) {
            ASSERT_EQ(
                RunTool("fontimport", {"--size", std::to_string(size), font, dir + "/sized.rfn"})
                    .status,
                0);
            std::vector<RfnGlyph> glyphs;
            ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/sized.rfn"), glyphs));
            // Sizes are tried in rising order, so the last one that fits wins. 'A' can stand for
            // the whole font because its glyphs share one height.
            if (glyphs['A'].height <= 12)
                fitting = size;
        }
        ASSERT_GT(fitting, 0);
        ASSERT_EQ(
            RunTool("fontimport", {"--size", std::to_string(fitting), font, dir + "/fitting.rfn"})
                .status,
            0);
        // Identical bytes show that leaving out --size equals naming the fitting size.
        EXPECT_EQ(ReadBytes(dir + "/default.rfn"), ReadBytes(dir + "/fitting.rfn"));
    }

    // A height below the ink: the glyphs that lost rows are counted.
    ToolResult r = RunTool("fontimport", {"--size", "14", "--height", "10", sans, dir + "/h.rfn"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<RfnGlyph> glyphs;
    ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/h.rfn"), glyphs));
    EXPECT_EQ(glyphs['A'].height, 10);
    std::vector<Reference> reference = FreeTypeReference(sans, 14);
    // Glyphs with less ink than FreeType drew: all of them lost rows, except
    // that those wider than their advance may have lost columns only.
    int narrowCut = 0, anyCut = 0;
    for (int code = 0; code < 256; ++code) {
        if (reference[code].blank || AlphaSum(glyphs[code]) >= reference[code].ink)
            continue;
        ++anyCut;
        // A glyph with 9 columns of ink and an advance of 8 may have lost just a column, so it
        // counts in anyCut only. One with 7 columns fits its width, so its missing ink must be
        // rows.
        narrowCut += reference[code].inkColumns <= reference[code].advance;
    }
    EXPECT_GE(narrowCut, 25); // at least the accented capitals
    int reported = WarningCount(r.err, "lost rows of ink outside the 10-pixel height");
    // The alpha sums cannot tell lost rows from lost columns in wide glyphs, so the tool's count
    // is held between two bounds instead of to one value.
    EXPECT_GE(reported, narrowCut) << r.err;
    EXPECT_LE(reported, anyCut) << r.err;
}

// --chars: ranges or a text file add their characters to the 256 of every
// font (which keep their glyphs, and Windows-1252's characters sit at their
// own code points too), in an extended font the engine reads.
TEST(Fontimport, CharsMakeAnExtendedFont) {
    std::string dir = ScratchDir("font-chars");
    const std::string greek = "\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1"
                              " \xe2\x80\x94 ok\n"; // "Καλημέρα — ok"
    WriteBytes(dir + "/greek.txt", std::vector<uint8_t>(greek.begin(), greek.end()));
    ASSERT_EQ(RunTool("fontimport", {"--size", "12", DejaVu, dir + "/plain.rfn"}).status, 0);
    std::vector<RfnGlyph> plain;
    ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/plain.rfn"), plain));
    struct Case {
        std::string chars;
        std::vector<char32_t> expected; // among the characters
        // 256 slots, 27 Windows-1252 characters at their own code points, then the new ones.
        // U+0410 to U+044F is 64, and U+2116 makes 65. The Greek word has 8 letters, but alpha
        // occurs twice, leaving 7; its dash, space, "ok" and newline are already present.
        size_t count;
    } cases[] = {
        {"U+0410-U+044F,U+2116", {0x410, 0x416, 0x44F, 0x2116}, 256 + 27 + 65},
        {dir + "/greek.txt", {0x39A, 0x3B1, 0x3AD}, 256 + 27 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chars);
        ToolResult r =
            RunTool("fontimport", {"--size", "12", "--chars", c.chars, DejaVu, dir + "/x.rfn"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("lacks"), std::string::npos) << r.err;
        std::vector<char32_t> characters;
        std::vector<RfnGlyph> glyphs;
        ASSERT_TRUE(ParseRfnVersion(ReadBytes(dir + "/x.rfn"), 3, glyphs, &characters));
        ASSERT_EQ(characters.size(), c.count);
        // The slots 0 to 255 come first and the added code points follow in rising order.
        EXPECT_TRUE(std::is_sorted(characters.begin(), characters.end()));
        for (char32_t e : c.expected) {
            auto at = std::find(characters.begin(), characters.end(), e);
            ASSERT_NE(at, characters.end()) << e;
            // The position of a character in the list is also the index of its glyph.
            EXPECT_GT(Coverage(glyphs[at - characters.begin()]), 0) << e;
        }
        // The first 256 are the 256-glyph font's slots, and the em dash is
        // also at its own code point.
        for (int slot = 0; slot < 256; ++slot) {
            EXPECT_EQ(characters[slot], static_cast<char32_t>(slot));
            EXPECT_EQ(glyphs[slot].rgba, plain[slot].rgba) << slot;
        }
        auto dash = std::find(characters.begin(), characters.end(), U'\u2014');
        ASSERT_NE(dash, characters.end());
        EXPECT_EQ(glyphs[dash - characters.begin()].rgba, plain[0x97].rgba);

        Font font;
        ASSERT_TRUE(font.Load(FilePtr(std::fopen((dir + "/x.rfn").c_str(), "rb"))));
        EXPECT_EQ(font.GlyphCount(), static_cast<int>(c.count));
        auto first = std::find(characters.begin(), characters.end(), c.expected[0]);
        // Looks the character up by code point rather than by slot; two copies must measure twice
        // the stored width.
        EXPECT_EQ(font.StringWidth(std::u32string(2, c.expected[0])),
                  2 * glyphs[first - characters.begin()].width);
    }

    // Characters the font lacks are counted; bad lists and files refused.
    ToolResult r = RunTool("fontimport", {"--chars", "U+4E2D-U+4E2F", DejaVu, dir + "/cjk.rfn"});
    // Characters missing from the font give a warning, not a failure; U+4E2D to U+4E2F is three of
    // them.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: the font lacks 3 of the characters"), std::string::npos)
        << r.err;
    // In order: a range without an end, no U+ prefix, a value past U+10FFFF, a reversed range, an
    // empty item, and a number with too many digits. A malformed argument exits with 2, while
    // input that is well formed but unusable exits with 1.
    for (const char* bad : {"U+41-", "41", "U+110000", "U+44-U+41", "U+41,,U+42", "U+1234567"}) {
        r = RunTool("fontimport", {"--chars", bad, DejaVu, dir + "/bad.rfn"});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--chars needs"), std::string::npos) << r.err;
    }
    // In UTF-8 the byte 0xE9 opens a three-byte sequence, and the newline after it cannot continue
    // one.
    WriteBytes(dir + "/latin1.txt", {'c', 'a', 'f', 0xE9, '\n'});
    r = RunTool("fontimport", {"--chars", dir + "/latin1.txt", DejaVu, dir + "/bad.rfn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "fontimport: " + dir + "/latin1.txt: is not UTF-8 text\n");
    // The list itself is valid, but it names over a million code points, so this is status 1 and
    // not 2.
    r = RunTool("fontimport", {"--chars", "U+0-U+10FFFF", DejaVu, dir + "/bad.rfn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("a font holds at most 65535"), std::string::npos) << r.err;
    // The refused runs above share this output name, so one check shows that none of them left a
    // file.
    EXPECT_FALSE(std::filesystem::exists(dir + "/bad.rfn"));
}

TEST(Fontimport, Refusals) {
    std::string dir = ScratchDir("font-refusals");
    WriteBytes(dir + "/fake.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    ToolResult r = RunTool("fontimport", {dir + "/fake.ttf", dir + "/out.rfn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "fontimport: " + dir + "/fake.ttf: not a font that FreeType can read\n");
    // Listing the whole folder also catches partial or temporary output under another name.
    EXPECT_TRUE(ListDir(dir) == std::vector<std::string>{"fake.ttf"});

    // The tool does not create a missing output folder; it reports the path it could not write.
    r = RunTool("fontimport", {DejaVu, dir + "/missing/out.rfn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("fontimport: " + dir + "/missing/out.rfn: cannot be written\n"),
              std::string::npos)
        << r.err;

    // Wrong usage exits with 2: a missing output name, a size of 0, or an outline together with a
    // shadow.
    EXPECT_EQ(RunTool("fontimport", {DejaVu}).status, 2);
    EXPECT_EQ(RunTool("fontimport", {"--size", "0", DejaVu, dir + "/x.rfn"}).status, 2);
    EXPECT_EQ(
        RunTool("fontimport", {"--outline", "1", "--shadow", "1", DejaVu, dir + "/x.rfn"}).status,
        2);
    EXPECT_EQ(RunTool("fontimport", {"--help"}).status, 0);
}

} // namespace
