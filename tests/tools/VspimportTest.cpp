/*
 * Runs vspimport on VSP files built byte by byte and compares the RTS file it writes with
 * ExpectedRts for the tiles that should come out. Vsp builds the input, while Color and
 * FromIndices work out the expected pixels from the same palette formula, so the formula must
 * change in both places together. Convert joins the two by running the tool and returning its
 * output file. The tool's messages are checked on standard output, not on the error stream.
 */
#include "Fixtures.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::test;

namespace {

using Tile = std::vector<RGBA>;

// A VSP header with palette entry i = (i % 64, (i / 2) % 64, 63 - i % 64),
// then `data` as the tile section.
std::vector<uint8_t> Vsp(unsigned version, unsigned count, const std::vector<uint8_t>& data,
                         bool compressed) {
    // Numbers are stored low byte first. Version, 768 palette bytes and tile count make a header
    // of 772 bytes.
    std::vector<uint8_t> file = {static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8)};
    for (int i = 0; i < 256; ++i)
        file.insert(file.end(), {static_cast<uint8_t>(i % 64), static_cast<uint8_t>((i / 2) % 64),
                                 static_cast<uint8_t>(63 - i % 64)});
    file.push_back(static_cast<uint8_t>(count));
    file.push_back(static_cast<uint8_t>(count >> 8));
    // The file holds no such flag: the tool goes by the version, so callers must pass a matching
    // pair. Here 2 is plain, and 0, 1 and 5 are compressed.
    if (compressed)
        file.insert(file.end(), {9, 9, 9, 9}); // skipped
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// The colour Vsp's palette gives an index after the import: each part times four and opaque,
// except index 0, which is fully transparent. Index 5 is stored as (5, 2, 58) and becomes (20, 8,
// 232).
RGBA Color(int index) {
    if (index == 0)
        return RGBA{0, 0, 0, 0};
    return RGBA{static_cast<uint8_t>(index % 64 * 4), static_cast<uint8_t>((index / 2) % 64 * 4),
                static_cast<uint8_t>((63 - index % 64) * 4), 255};
}

Tile FromIndices(const std::vector<int>& indices) {
    Tile tile;
    for (int i : indices)
        tile.push_back(Color(i));
    return tile;
}

std::vector<uint8_t> Convert(const std::string& dir, const std::vector<uint8_t>& vsp) {
    WriteBytes(dir + "/in.vsp", vsp);
    ToolResult r = RunTool("vspimport", {dir + "/in.vsp", dir + "/out.rts"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    return ReadBytes(dir + "/out.rts");
}

TEST(Vspimport, PlainTilesRowByRowWithIndexZeroTransparent) {
    std::string dir = ScratchDir("vsp-plain");
    // The second half stays zero, which makes the second tile wholly transparent.
    std::vector<uint8_t> data(512);
    std::vector<int> first(256), second(256, 0);
    for (int i = 0; i < 256; ++i)
        data[i] = static_cast<uint8_t>(first[i] = i);
    EXPECT_EQ(Convert(dir, Vsp(2, 2, data, false)),
              ExpectedRts({FromIndices(first), FromIndices(second)}));
}

TEST(Vspimport, PaletteTimesFourKeptToEightBits) {
    std::string dir = ScratchDir("vsp-palette");
    std::vector<uint8_t> file = Vsp(2, 1, std::vector<uint8_t>(256, 5), false);
    // The palette starts at byte 2 with three bytes an entry, so entry 5 is at 2 + 15. The values
    // 63, 0 and 32 become 252, 0 and 128.
    file[2 + 15] = 63, file[2 + 16] = 0, file[2 + 17] = 32; // entry 5
    std::vector<uint8_t> out = Convert(dir, file);
    EXPECT_EQ(ExpectedRts({Tile(256, RGBA{252, 0, 128, 255})}), out);
    // The product wraps and is not held at 255: 400 - 256 = 144.
    file[2 + 15] = 100; // 400 kept to 8 bits
    out = Convert(dir, file);
    EXPECT_EQ(ExpectedRts({Tile(256, RGBA{144, 0, 128, 255})}), out);
}

TEST(Vspimport, CompressedRuns) {
    std::string dir = ScratchDir("vsp-runs");
    // 255, 4, 7 then 252 single bytes of 1
    std::vector<uint8_t> data = {255, 4, 7};
    // The marker 255 with count 4 and value 7 fills four pixels, and the 252 single bytes complete
    // the 256 of the tile.
    data.resize(3 + 252, 1);
    std::vector<int> expected(256, 1);
    for (int i = 0; i < 4; ++i)
        expected[i] = 7;
    EXPECT_EQ(Convert(dir, Vsp(1, 1, data, true)), ExpectedRts({FromIndices(expected)}));

    // a count of 0 stands for nothing; the last run is cut at the end of the last tile
    data = {255, 0, 9, 0, 255, 200, 3, 255, 100, 4};
    // The run of 0 nines adds no pixel, the lone 0 is pixel 0, and 200 threes fill pixels 1 to
    // 200. The last run asks for 100 fours, but only the 55 pixels from 201 to 255 are left.
    expected.assign(256, 0);
    for (int i = 1; i < 201; ++i)
        expected[i] = 3;
    for (int i = 201; i < 256; ++i)
        expected[i] = 4;
    EXPECT_EQ(Convert(dir, Vsp(0, 1, data, true)), ExpectedRts({FromIndices(expected)}));
}

TEST(Vspimport, BytesPastTheEndCountAs255) {
    std::string dir = ScratchDir("vsp-short");
    // compressed: each missing byte is one index 255
    std::vector<int> expected(256, 255);
    expected[0] = 2;
    expected[1] = 3;
    EXPECT_EQ(Convert(dir, Vsp(5, 1, {2, 3}, true)), ExpectedRts({FromIndices(expected)}));
    // plain: the same
    EXPECT_EQ(Convert(dir, Vsp(2, 1, {2, 3}, false)), ExpectedRts({FromIndices(expected)}));
}

TEST(Vspimport, FilesShorterThanTheHeaderAreRefusedAndReplaceNothing) {
    std::string dir = ScratchDir("vsp-no-header");
    const std::vector<uint8_t> whole = Vsp(2, 0, {}, false);
    const std::vector<uint8_t> previous = {'o', 'l', 'd'};
    // An empty file, 12 bytes of unrelated text, a cut inside the palette, and a header that lacks
    // only the last byte of its tile count.
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {'t', 'a', 'l', 'v', 'e', 'x', '-', 'h', 'o', 's', 't', '\n'},
        std::vector<uint8_t>(whole.begin(), whole.begin() + 13),
        std::vector<uint8_t>(whole.begin(), whole.end() - 1),
    };
    for (const std::vector<uint8_t>& input : cases) {
        WriteBytes(dir + "/in.vsp", input);
        // Put back before each run, so that every case shows by itself that the output is left
        // alone when the input is refused.
        WriteBytes(dir + "/out.rts", previous);
        ToolResult r = RunTool("vspimport", {dir + "/in.vsp", dir + "/out.rts"});
        EXPECT_EQ(r.status, 1) << input.size() << " bytes";
        EXPECT_EQ(r.out, "Error: Could not import VSP '" + dir + "/in.vsp'\n");
        EXPECT_EQ(ReadBytes(dir + "/out.rts"), previous) << input.size() << " bytes";
    }
    // A whole header of 772 bytes and nothing else is a tileset of no tiles.
    ASSERT_EQ(whole.size(), 772u);
    EXPECT_EQ(Convert(dir, whole), ExpectedRts({}));
}

TEST(Vspimport, UsageAndErrors) {
    std::string dir = ScratchDir("vsp-errors");
    // A wrong number of arguments prints the syntax line and still exits with 0.
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"a"}, {"a", "b", "c"}}) {
        ToolResult r = RunTool("vspimport", args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "Syntax: vspimport <vspfile> <rtsfile>\n");
    }
    ToolResult r = RunTool("vspimport", {dir + "/missing.vsp", dir + "/out.rts"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error: Could not import VSP '" + dir + "/missing.vsp'\n");
    EXPECT_FALSE(FileExists(dir + "/out.rts"));

    // A valid input with no tiles, so the output path is the only thing that can fail.
    WriteBytes(dir + "/in.vsp", Vsp(2, 0, {}, false));
    r = RunTool("vspimport", {dir + "/in.vsp", dir + "/no/dir/out.rts"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error: Could not save RTS '" + dir + "/no/dir/out.rts'\n");
}

} // namespace
