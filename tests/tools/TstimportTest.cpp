/*
 * Runs the tstimport tool on small .tst files built byte by byte and checks the exit status, the
 * printed text and the .rts bytes it writes. TstHeader makes the six-byte header; the tests append
 * pixels column by column, while the expected tiles are held row by row, so the change of order is
 * part of what is compared. ExpectedRts turns those tiles into the file that should come out.
 * Input and output live in a scratch directory, and an input must be written before the tool runs
 * on it.
 */
#include "Fixtures.h"
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "common/Tileset.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::test;

namespace {

// Three 16-bit fields, low byte first: version 20 becomes 20, 0. The casts drop higher bits.
std::vector<uint8_t> TstHeader(unsigned version, unsigned count, unsigned type) {
    return {static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8),
            static_cast<uint8_t>(count),   static_cast<uint8_t>(count >> 8),
            static_cast<uint8_t>(type),    static_cast<uint8_t>(type >> 8)};
}

using Tile = std::vector<RGBA>;
Tile BlackTile() {
    return Tile(256, RGBA{0, 0, 0, 255});
}

TEST(Tstimport, RgbPixelsColumnByColumnWithTheTransparentKey) {
    std::string dir = ScratchDir("tst-rgb");
    std::vector<uint8_t> file = TstHeader(20, 1, 2);
    Tile expected(256);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
            // Red is 16 * x + y, at most 255, so outside the two special pixels it tells the
            // pixels apart and shows a swap of rows and columns. Blue is 200 there, so the key
            // colour appears just once.
            uint8_t r = static_cast<uint8_t>(x * 16 + y), g = static_cast<uint8_t>(x), b = 200;
            if (x == 3 && y == 4)
                r = 0, g = 1, b = 2; // the key
            if (x == 5 && y == 6)
                r = g = b = 0;
            file.insert(file.end(), {r, g, b});
            // The file grows column by column, but the tile is indexed row by row: x = 3, y = 4 is
            // file pixel 52 and tile pixel 67.
            expected[y * 16 + x] = RGBA{r, g, b, static_cast<uint8_t>(x == 3 && y == 4 ? 0 : 255)};
        }
    // offsets 9..11: column 0, row 1; 54..56: column 1, row 0
    EXPECT_EQ(file[9], 1);
    EXPECT_EQ(file[54], 16);
    WriteBytes(dir + "/in.tst", file);
    ToolResult r = RunTool("tstimport", {dir + "/in.tst", dir + "/out.rts"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    std::vector<uint8_t> out = ReadBytes(dir + "/out.rts");
    EXPECT_EQ(out, ExpectedRts({expected}));
    // Pixels start at byte 256, four bytes each with alpha last, so this is byte 256 + 67 * 4 + 3
    // = 527.
    EXPECT_EQ(out[256 + (4 * 16 + 3) * 4 + 3], 0);   // (0, 1, 2) is transparent
    EXPECT_EQ(out[256 + (6 * 16 + 5) * 4 + 3], 255); // black stays opaque

    // The engine's tileset reader takes the file as it is.
    Tileset tileset;
    FilePtr rts(std::fopen((dir + "/out.rts").c_str(), "rb"));
    // These two asserts end the test before TileAt(0) is asked for a tile that was not loaded.
    ASSERT_TRUE(tileset.Load(rts.get()));
    ASSERT_EQ(tileset.TileCount(), 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_TRUE(tileset.TileAt(0).At(x, y) == expected[y * 16 + x]);
}

TEST(Tstimport, PaletteIndicesThroughTheVgaPalette) {
    struct Row {
        int index;
        RGBA color;
    };
    // The levels are six-bit VGA values times four: 42 * 4 = 168 and 63 * 4 = 252. Index 0 is
    // opaque black, while index 255 is the transparent one.
    std::vector<Row> rows = {{0, {0, 0, 0, 255}},    {1, {0, 0, 168, 255}},
                             {6, {168, 84, 0, 255}}, {7, {168, 168, 168, 255}},
                             {8, {84, 84, 84, 255}}, {15, {252, 252, 252, 255}},
                             {32, {0, 0, 252, 255}}, {40, {252, 0, 0, 255}},
                             {48, {0, 252, 0, 255}}, {255, {0, 0, 0, 0}}};
    const int grey[16] = {0, 20, 32, 44, 56, 68, 80, 96, 112, 128, 144, 160, 180, 200, 224, 252};
    for (int i = 0; i < 16; ++i) {
        uint8_t g = static_cast<uint8_t>(grey[i]);
        rows.push_back({16 + i, {g, g, g, 255}});
    }
    for (int i = 248; i < 255; ++i)
        rows.push_back({i, {0, 0, 0, 255}});

    // Both pixel types must give the same colours from the same index bytes.
    for (unsigned type : {4u, 6u}) {
        SCOPED_TRACE(type);
        std::string dir = ScratchDir("tst-palette-" + std::to_string(type));
        // pixel i of the column-by-column order holds index i
        std::vector<uint8_t> file = TstHeader(20, 1, type);
        for (int i = 0; i < 256; ++i)
            file.push_back(static_cast<uint8_t>(i));
        WriteBytes(dir + "/in.tst", file);
        ToolResult r = RunTool("tstimport", {dir + "/in.tst", dir + "/out.rts"});
        ASSERT_EQ(r.status, 0) << r.out;
        std::vector<uint8_t> out = ReadBytes(dir + "/out.rts");
        // Checked first, because the reads below index the bytes without a bounds check.
        ASSERT_EQ(out.size(), 256u + 1024 + 32 + 256);
        for (const Row& row : rows) {
            // Undoes the column order: index 40 sits at x = 2, y = 8, so its colour starts at byte
            // 256 + 130 * 4 = 776.
            int x = row.index / 16, y = row.index % 16;
            size_t at = 256 + (y * 16 + x) * 4;
            RGBA got{out[at], out[at + 1], out[at + 2], out[at + 3]};
            EXPECT_TRUE(got == row.color) << "index " << row.index;
        }
    }
}

TEST(Tstimport, EmptyAndShortFiles) {
    std::string dir = ScratchDir("tst-short");
    WriteBytes(dir + "/empty.tst", TstHeader(20, 0, 2));
    ASSERT_EQ(RunTool("tstimport", {dir + "/empty.tst", dir + "/empty.rts"}).status, 0);
    std::vector<uint8_t> out = ReadBytes(dir + "/empty.rts");
    EXPECT_EQ(out, ExpectedRts({}));
    EXPECT_EQ(out.size(), 256u);

    // Two tiles announced, data for the first and two columns of the second:
    // everything after is opaque black.
    std::vector<uint8_t> file = TstHeader(20, 2, 4);
    // resize keeps the six header bytes and fills the rest with index 1, which is (0, 0, 168).
    // That leaves 256 - 33 = 223 pixels of the second tile without data.
    file.resize(6 + 256 + 32 + 1, 1); // plus one byte of the third column
    WriteBytes(dir + "/short.tst", file);
    ASSERT_EQ(RunTool("tstimport", {dir + "/short.tst", dir + "/short.rts"}).status, 0);
    Tile blue(256, RGBA{0, 0, 168, 255}), second = BlackTile();
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 16; ++y)
            second[y * 16 + x] = RGBA{0, 0, 168, 255};
    second[2] = RGBA{0, 0, 168, 255}; // column 2, row 0
    EXPECT_EQ(ReadBytes(dir + "/short.rts"), ExpectedRts({blue, second}));
}

TEST(Tstimport, UsageAndErrors) {
    std::string dir = ScratchDir("tst-errors");
    // None, one and three arguments: the tool wants exactly two.
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"a"}, {"a", "b", "c"}}) {
        ToolResult r = RunTool("tstimport", args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "tstimport <infile.tst> <outfile.rts>\n");
    }
    ToolResult r = RunTool("tstimport", {dir + "/missing.tst", dir + "/out.rts"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error:  Could not not import file '" + dir + "/missing.tst'\n");

    // Refused headers: another version, another pixel type, a cut header.
    for (auto header : {TstHeader(21, 1, 2), TstHeader(20, 1, 3), std::vector<uint8_t>{20, 0, 1}}) {
        WriteBytes(dir + "/bad.tst", header);
        r = RunTool("tstimport", {dir + "/bad.tst", dir + "/out.rts"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "Error:  Could not not import file '" + dir + "/bad.tst'\n");
        EXPECT_FALSE(FileExists(dir + "/out.rts"));
    }

    // A file with no tiles imports without error, so the failure can come only from the output
    // path, whose directory this test does not create.
    WriteBytes(dir + "/good.tst", TstHeader(20, 0, 2));
    r = RunTool("tstimport", {dir + "/good.tst", dir + "/no/dir/out.rts"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error:  Could not save file '" + dir + "/no/dir/out.rts'\n");
}

} // namespace
