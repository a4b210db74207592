/*
 * Runs the sheetimport tool on generated pictures and compares the file it writes, byte for byte,
 * with one built here from the same picture. The sheet builder gives pixels values that depend on
 * their cell and position, so a frame cut from the wrong place changes the bytes. The expected
 * file is laid out through two tables that map eight frames and eight directions onto a grid of
 * five columns and four rows. The remaining tests cover the colour argument, refusals and wrong
 * argument counts; the tool's messages are expected on standard output.
 */
#include "Fixtures.h"
#include "ToolRunner.h"
#include "support/ByteWriter.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::test;

namespace {

// Index is the frame in the output, value the sheet column it comes from. Frame 7 is cut from
// column 3, so five columns serve eight frames and several columns are stored more than once.
const int FrameColumn[8] = {0, 1, 2, 1, 0, 3, 4, 3};
// Index is the output direction, value the sheet row. Directions 1 to 3 share row 2 and 5 to 7
// share row 3, so four rows fill eight directions.
const int DirectionRow[8] = {1, 2, 2, 2, 0, 3, 3, 3};

// A sheet whose every pixel tells where it is, with grid lines in grey.
Picture Sheet(int w, int h, int width, int height) {
    // Grey fills the whole picture first; the cells are painted over it, so what remains are the
    // separating lines.
    Picture sheet(width, height, RGBA{128, 128, 128, 255});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The leading 1 skips the outer line and each step of w + 1 skips a cell and
                    // the line after it. With w = 16, column 4 starts at 1 + 4 * 17 = 69 and ends
                    // at 84, so a width of 85 suffices without a closing line at the right.
                    int px = 1 + c * (w + 1) + x, py = 1 + r * (h + 1) + y;
                    // Lets a test ask for a picture too small for the grid: the cells are cut off
                    // at its edge instead of being written outside it.
                    if (px < width && py < height)
                        sheet.At(px, py) =
                            RGBA{static_cast<uint8_t>(c * 50 + x), static_cast<uint8_t>(r * 60 + y),
                                 static_cast<uint8_t>(x * y), 255};
                }
    return sheet;
}

// The spriteset file the tool must write for this sheet.
std::vector<uint8_t> ExpectedRss(const Picture& sheet, int w, int h, RGBA key) {
    std::vector<uint8_t> b = {'.', 'r', 's', 's'};
    Put16(b, 2);
    Put16(b, 0);
    Put16(b, w);
    Put16(b, h);
    Put16(b, 8);
    // Pads the header to its fixed 128 bytes; the direction blocks follow directly.
    b.resize(128, 0);
    for (int d = 0; d < 8; ++d) {
        Put16(b, 8);
        // Each direction opens with a 64-byte block: two bytes of frame count and 62 of zeros. Its
        // frames follow at once, each with 32 bytes before its pixels. A 16 x 32 frame takes 32 +
        // 2048 bytes, and the whole file 128 + 8 * (64 + 8 * 2080) = 133760.
        b.resize(b.size() + 62, 0);
        for (int f = 0; f < 8; ++f) {
            Put16(b, 0);
            Put16(b, 0);
            Put16(b, 8);
            b.resize(b.size() + 26, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    RGBA c = sheet.At(1 + FrameColumn[f] * (w + 1) + x,
                                      1 + DirectionRow[d] * (h + 1) + y);
                    // Alpha plays no part in the match, and a matching pixel keeps its colour:
                    // only its alpha becomes 0.
                    bool transparent =
                        c.red == key.red && c.green == key.green && c.blue == key.blue;
                    b.insert(b.end(), {c.red, c.green, c.blue,
                                       static_cast<uint8_t>(transparent ? 0 : c.alpha)});
                }
        }
    }
    return b;
}

TEST(Sheetimport, PngBmpAndPcxSheetsGiveTheFrameAndDirectionTables) {
    std::string dir = ScratchDir("sheet-formats");
    const int w = 16, h = 32;
    // 1 + 5 * 16 + 4 = 85 and 1 + 4 * 32 + 3 = 132: five by four cells, the lines between them,
    // and the lines at the left and top.
    Picture sheet = Sheet(w, h, 85, 132); // the smallest sheet for 16 x 32 frames
    // pixels of the default transparent colour and of magenta in a frame
    sheet.At(1 + 2, 1 + 3) = RGBA{0x00, 0x9B, 0x43, 255};
    // This lands at (39, 7), in the third cell of the top row. The run passes no colour argument,
    // so magenta must come out opaque while the pixel set before it turns transparent.
    sheet.At(1 + (h + 1) + 5, 1 + 6) = RGBA{255, 0, 255, 255};
    SavePng(dir + "/sheet.PNG", sheet);
    SaveBmp(dir + "/sheet.bmp", sheet);
    SaveBmp(dir + "/sheet.DIB", sheet);
    SavePcx(dir + "/sheet.pcx", sheet);

    std::vector<uint8_t> expected = ExpectedRss(sheet, w, h, RGBA{0x00, 0x9B, 0x43, 255});
    // The upper-case endings check that the format is recognised whatever the case of the file
    // name. The sheet is opaque throughout, so formats that store no alpha can still give
    // identical output.
    for (const char* name : {"sheet.PNG", "sheet.bmp", "sheet.DIB", "sheet.pcx"}) {
        SCOPED_TRACE(name);
        ToolResult r = RunTool("sheetimport", {dir + "/" + name, "16", "32", dir + "/out.rss"});
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReadBytes(dir + "/out.rss"), expected);
    }
}

TEST(Sheetimport, TransparentColourArgument) {
    std::string dir = ScratchDir("sheet-colours");
    Picture sheet = Sheet(4, 3, 25, 16);
    // The first two pixels of the top left cell become magenta and black. No other cell pixel has
    // either colour, so each of those keys clears one sheet pixel, which appears in frames 0 and 4
    // of direction 4.
    sheet.At(1, 1) = RGBA{255, 0, 255, 255};
    sheet.At(2, 1) = RGBA{0, 0, 0, 255};
    SavePng(dir + "/sheet.png", sheet);
    struct Case {
        const char* argument;
        RGBA key;
    };
    // Digits may be in either case. The three-digit F0F is not widened to FF00FF; it acts as
    // black. 808080 is the colour of the grid lines, which are not copied into frames, so that
    // output stays fully opaque.
    for (Case c : {Case{"FF00FF", {255, 0, 255, 255}}, Case{"ff00ff", {255, 0, 255, 255}},
                   Case{"F0F", {0, 0, 0, 255}}, Case{"808080", {128, 128, 128, 255}}}) {
        SCOPED_TRACE(c.argument);
        ToolResult r =
            RunTool("sheetimport", {dir + "/sheet.png", "4", "3", dir + "/out.rss", c.argument});
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(ReadBytes(dir + "/out.rss"), ExpectedRss(sheet, 4, 3, c.key));
    }
}

TEST(Sheetimport, RefusedSheets) {
    std::string dir = ScratchDir("sheet-refused");
    // One pixel short in width, then one in height, against the 85 x 132 minimum. The .gif file is
    // a PNG of sufficient size, so only its name can get it refused.
    SavePng(dir + "/narrow.png", Sheet(16, 32, 84, 132));
    SavePng(dir + "/low.png", Sheet(16, 32, 85, 131));
    SavePng(dir + "/sheet.gif", Sheet(16, 32, 85, 132));
    WriteBytes(dir + "/broken.png", {1, 2, 3});
    for (const char* name : {"narrow.png", "low.png", "sheet.gif", "broken.png", "missing.png"}) {
        SCOPED_TRACE(name);
        std::string path = dir + "/" + name;
        ToolResult r = RunTool("sheetimport", {path, "16", "32", dir + "/out.rss"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "Error: Could not import Image '" + path + "' \n");
        // A refused sheet must not leave an output file; the name is shared by all passes, so a
        // file from any of them would show here.
        EXPECT_FALSE(FileExists(dir + "/out.rss"));
    }
    SavePng(dir + "/ok.png", Sheet(16, 32, 85, 132));
    // Zero, negative and non-numeric sizes end in the same message as an unreadable image,
    // although the sheet itself is good.
    for (std::vector<std::string> size :
         {std::vector<std::string>{"0", "32"}, {"16", "-1"}, {"x", "32"}}) {
        ToolResult r = RunTool("sheetimport", {dir + "/ok.png", size[0], size[1], dir + "/o.rss"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "Error: Could not import Image '" + dir + "/ok.png' \n");
    }
    // Sheet and sizes are valid here, so the run gets as far as saving and fails on the missing
    // folder, with a message that names the output instead of the image.
    ToolResult r = RunTool("sheetimport", {dir + "/ok.png", "16", "32", dir + "/no/dir/o.rss"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error: Could not save RSS '" + dir + "/no/dir/o.rss'\n");
}

TEST(Sheetimport, UsageLines) {
    const std::string usage =
        "Syntax: sheetimport <image> <spritewidth> <spriteheight> <rssfile> [transcolor]\n"
        "  Transparent color is in the form of a hexadecimal triplet (RGB).\n"
        "  Red would be FF0000 and blue would be 0000FF.\n"
        "\n"
        "  Note:  Image is VERGE-style.  1-pixel lines separate the frames.\n";
    // No arguments, one too few and one too many: the tool takes four, or five with the colour.
    // The usage text goes to standard output with status 1.
    for (std::vector<std::string> args :
         {std::vector<std::string>{}, {"a", "1", "2"}, {"a", "1", "2", "b", "c", "d"}}) {
        ToolResult r = RunTool("sheetimport", args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, usage);
    }
}

} // namespace
