/*
 * Runs the spriteimport tool on generated grids of coloured cells and loads the result with the
 * engine's own Spriteset reader instead of comparing bytes. The red and green of a cell encode its
 * line and its place along that line, so one pixel of a loaded frame tells which cell it was cut
 * from. The tests go through row and column layouts, direction order, frame lists, delays, the
 * base rectangle and the transparent colour. Refusals are told apart by status: 2 for a bad
 * command line, 1 for a sheet that cannot be used.
 */
#include "Fixtures.h"
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "common/Spriteset.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::test;

namespace {

// Cells of w x h with `spacing` between them and `margin` around, each cell
// filled with a colour naming its line and its place along the line.
Picture Grid(int w, int h, int cells, int lines, int spacing, int margin, bool columns) {
    // A line is a row of cells, or a column when columns is set. The sizes are worked out along
    // and across it, then swapped into width and height. For 8 x 12 cells, three to a row in four
    // rows, spacing 1 and margin 2: 4 + 24 + 2 = 30 wide and 4 + 48 + 3 = 55 high.
    int across = columns ? w : h, along = columns ? h : w;
    int sizeAlong = 2 * margin + cells * along + (cells - 1) * spacing;
    int sizeAcross = 2 * margin + lines * across + (lines - 1) * spacing;
    Picture p(columns ? sizeAcross : sizeAlong, columns ? sizeAlong : sizeAcross,
              RGBA{255, 0, 255, 255});
    // Spacing and margin keep the magenta background. Its red of 255 is not a multiple of 30, so a
    // frame cut from there cannot pass for a cell. Line and cell numbers must stay at 8 or below
    // for the colours to fit a byte.
    for (int line = 0; line < lines; ++line)
        for (int cell = 0; cell < cells; ++cell) {
            // Spacing is added per step, not after the last cell: with width 8, spacing 1 and
            // margin 2 the cells start at x = 2, 11 and 20.
            int left = margin + (columns ? line : cell) * (w + spacing);
            int top = margin + (columns ? cell : line) * (h + spacing);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    p.At(left + x, top + y) =
                        RGBA{static_cast<uint8_t>(line * 30), static_cast<uint8_t>(cell * 30),
                             static_cast<uint8_t>(x + y), static_cast<uint8_t>(x == 0 ? 0 : 255)};
        }
    return p;
}

// The colour a frame must have at (1, 0): its line and cell.
void ExpectCell(const Spriteset& s, int direction, int frame, int line, int cell) {
    // A fatal assertion in a helper only leaves the helper. It keeps the null frame from being
    // read, but the calling test goes on.
    const SpritesetFrame* f = s.Frame(direction, frame);
    ASSERT_NE(f, nullptr);
    // Column 0 of a cell has alpha 0, so the pixel beside it is sampled, where the colour is
    // opaque in the sheet.
    RGBA c = f->At(1, 0);
    EXPECT_EQ(c.red, line * 30) << "direction " << direction << " frame " << frame;
    EXPECT_EQ(c.green, cell * 30) << "direction " << direction << " frame " << frame;
}

bool Load(const std::string& path, Spriteset& s) {
    return s.Load(FilePtr(std::fopen(path.c_str(), "rb")));
}

TEST(Spriteimport, RowsWithSpacingMarginAndTheDefaultDirections) {
    std::string dir = ScratchDir("sprite-rows");
    // Three frames in each of four rows, the layout expected when neither --columns nor
    // --directions is given.
    SavePng(dir + "/sheet.png", Grid(8, 12, 3, 4, 1, 2, false));
    ToolResult r = RunTool("spriteimport", {"--frame", "8x12", "--spacing", "1", "--margin", "2",
                                            dir + "/sheet.png", dir + "/out.rss"});
    ASSERT_EQ(r.status, 0) << r.err;
    Spriteset s;
    ASSERT_TRUE(Load(dir + "/out.rss", s));
    EXPECT_EQ(s.FrameWidth(), 8);
    EXPECT_EQ(s.FrameHeight(), 12);
    ASSERT_EQ(s.DirectionCount(), 8);
    // default base: the bottom quarter, half the width, centred
    EXPECT_EQ(s.Base().x1, 2);
    // A quarter of 12 is 3, so the base starts at 12 - 3 = 9. Half of 8 is 4, which leaves 2 on
    // either side: x from 2 to 6.
    EXPECT_EQ(s.Base().y1, 9);
    EXPECT_EQ(s.Base().x2, 6);
    EXPECT_EQ(s.Base().y2, 12);
    // rows south, west, east, north; diagonals repeat east or west
    const int line[8] = {3, 2, 2, 2, 0, 1, 1, 1};
    // Each of the eight directions must hold its row's three frames in order, with the delay of 8
    // used when none is given.
    for (int d = 0; d < 8; ++d) {
        ASSERT_EQ(s.FrameCount(d), 3);
        for (int f = 0; f < 3; ++f) {
            ExpectCell(s, d, f, line[d], f);
            EXPECT_EQ(s.FrameDelay(d, f), 8);
        }
    }
    EXPECT_EQ(s.Frame(0, 0)->At(0, 0).alpha, 0); // the sheet's alpha is kept
}

TEST(Spriteimport, ColumnsEightDirectionsFrameListsDelaysBaseAndKey) {
    std::string dir = ScratchDir("sprite-columns");
    // Eight columns of four cells, 48 x 20 pixels. The directions are listed in the engine's own
    // order, so column number and direction number agree in the checks below.
    SavePng(dir + "/sheet.png", Grid(6, 5, 4, 8, 0, 0, true));
    ToolResult r =
        RunTool("spriteimport",
                {"--frame", "6x5", "--columns", "--directions",
                 "north,northeast,east,southeast,south,southwest,west,northwest", "--frames",
                 "0,1,2,1", "--frames", "west=3,0", "--delays", "125ms,250ms,3,4", "--base",
                 "1,2,5,4", "--transparent", "000002", dir + "/sheet.png", dir + "/out.rss"});
    EXPECT_EQ(r.status, 2); // --delays must match every direction's frame list
    EXPECT_NE(r.err.find("--delays gives 4 delays, the frames of west are 2"), std::string::npos);

    // The same command with one --delay in place of the list. A single delay applies whatever the
    // number of frames, so west may keep its shorter list.
    r = RunTool("spriteimport",
                {"--frame", "6x5", "--columns", "--directions",
                 "north,northeast,east,southeast,south,southwest,west,northwest", "--frames",
                 "0,1,2,1", "--frames", "west=3,0", "--delay", "250ms", "--base", "1,2,5,4",
                 "--transparent", "000002", dir + "/sheet.png", dir + "/out.rss"});
    ASSERT_EQ(r.status, 0) << r.err;
    Spriteset s;
    ASSERT_TRUE(Load(dir + "/out.rss", s));
    EXPECT_EQ(s.Base().x1, 1);
    EXPECT_EQ(s.Base().y2, 4);
    for (int d = 0; d < 8; ++d) {
        // Direction 6 is west, whose own list 3,0 replaces the general one. The order given is
        // kept, so cell 3 comes first.
        if (d == 6) {
            ASSERT_EQ(s.FrameCount(d), 2);
            ExpectCell(s, d, 0, 6, 3);
            ExpectCell(s, d, 1, 6, 0);
        } else {
            ASSERT_EQ(s.FrameCount(d), 4);
            // The last entry of 0,1,2,1 is cell 1 again: a list may repeat cells, and the frame
            // count is the length of the list.
            ExpectCell(s, d, 3, d, 1);
        }
        EXPECT_EQ(s.FrameDelay(d, 0), 15); // 250 ms at 60 updates a second
    }
    // (2, 0) of a cell is (line * 30, cell * 30, 2): keyed away in direction 0, cell 0
    EXPECT_EQ(s.Frame(0, 0)->At(2, 0).alpha, 0);
    // The neighbour at (3, 0) differs from the key only by one in blue and must stay opaque, so
    // the match is exact.
    EXPECT_EQ(s.Frame(0, 0)->At(3, 0).alpha, 255);

    // Without --directions the tool takes the default four, and the other four columns of this
    // sheet are no obstacle.
    r = RunTool("spriteimport", {"--frame", "6x5", "--columns", "--frames", "0,1", "--delays",
                                 "125ms,4", dir + "/sheet.png", dir + "/out.rss"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(Load(dir + "/out.rss", s));
    // 125 ms is 7.5 updates and is stored as 7, the fraction dropped. The plain 4 is already a
    // number of updates and passes through unchanged.
    EXPECT_EQ(s.FrameDelay(4, 0), 7);
    EXPECT_EQ(s.FrameDelay(4, 1), 4);
}

TEST(Spriteimport, Refusals) {
    std::string dir = ScratchDir("sprite-refusals");
    std::string sheet = dir + "/sheet.png";
    // A 24 x 16 sheet: two rows of three frames, too few for four directions.
    SavePng(sheet, Grid(8, 8, 3, 2, 0, 0, false));
    struct Case {
        std::vector<std::string> args;
        int status;
        // Empty when only the status is checked; otherwise the whole of standard error must match.
        std::string err;
    };
    for (const Case& c : std::vector<Case>{
             {{"--frame", "8x8", sheet, dir + "/o.rss"},
              1,
              "spriteimport: " + sheet +
                  ": holds 2 rows of 3 frames of 8x8, fewer than the 4 directions\n"},
             {{"--frame", "8x8", "--directions", "east,west,north,south", "--frames", "0,3", sheet,
               dir + "/o.rss"},
              1,
              ""},
             {{"--frame", "8x8", "--directions", "east,west", sheet, dir + "/o.rss"},
              2,
              "spriteimport: --directions needs four or eight directions (try --help)\n"},
             {{"--frame", "8x8", "--directions", "east,up", sheet, dir + "/o.rss"}, 2, ""},
             {{sheet, dir + "/o.rss"}, 2, "spriteimport: --frame WxH is required (try --help)\n"},
             {{"--frame", "8x8", dir + "/none.png", dir + "/o.rss"},
              1,
              "spriteimport: " + dir + "/none.png: cannot be opened\n"},
         }) {
        ToolResult r = RunTool("spriteimport", c.args);
        EXPECT_EQ(r.status, c.status) << c.err;
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        }
    }
    // None of the refused runs may leave an output file, so the sheet is still alone in the
    // folder.
    EXPECT_TRUE(ListDir(dir) == std::vector<std::string>{"sheet.png"});
    EXPECT_EQ(RunTool("spriteimport", {"--help"}).status, 0);
}

} // namespace
