/*
 * Runs the mapimport tool on variants of one small map and checks its exit status, its error text
 * and the file it writes. The first test takes the bytes made from one form of the map as the
 * reference and expects the same bytes from the other forms. The second damages the map in one way
 * at a time and expects a message that names the exact place. Both build on the shared fixture, so
 * a change to its layers, objects or ids also changes the texts expected here.
 */
#include "MapimportFixture.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

using namespace talvex::test;

using nlohmann::json;

namespace {

// Runs without --quiet and compares the whole error text, so one warning more or less than the one
// for the 'note' object fails. EXPECT_ is used because gtest's ASSERT_ macros cannot stand in a
// function that returns a value.
std::vector<uint8_t> Import(const std::string& input, const std::string& output) {
    ToolResult r = RunTool("mapimport", {input, output});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "mapimport: " + input +
                         ": warning: object 6 in layer 'things' at 1,1 of class "
                         "'note'; left out\n");
    return ReadBytes(output);
}

// The four forms are JSON and TMX with the tileset embedded, TMX with a .tsx file and
// zlib-compressed layers, and JSON with a .tsj file.
TEST(Mapimport, JsonTmxAndExternalTilesetsGiveTheSameMap) {
    std::string dir = ScratchDir("map-forms");
    WriteTilesetImage(dir);
    WriteText(dir + "/map.tmj", TiledJsonMap().dump(1));
    std::vector<uint8_t> reference = Import(dir + "/map.tmj", dir + "/a.rmp");
    // Guards the read of the first four bytes below, and keeps an empty reference from matching
    // other empty results.
    ASSERT_GT(reference.size(), 256u);
    EXPECT_EQ(std::string(reference.begin(), reference.begin() + 4), ".rmp");

    WriteText(dir + "/map.tmx", TiledXmlMap(false, false));
    EXPECT_EQ(Import(dir + "/map.tmx", dir + "/b.rmp"), reference);
    WriteText(dir + "/tiles.tsx", TiledXmlTileset());
    WriteText(dir + "/external.tmx", TiledXmlMap(true, true));
    EXPECT_EQ(Import(dir + "/external.tmx", dir + "/c.rmp"), reference);

    json map = TiledJsonMap();
    json tileset = map["tilesets"][0];
    // The first tile number belongs to the map's reference to a tileset, not to the tileset's own
    // file, so it moves to the entry written below.
    tileset.erase("firstgid");
    WriteText(dir + "/tiles.tsj", tileset.dump());
    map["tilesets"][0] = json{{"firstgid", 1}, {"source", "tiles.tsj"}};
    WriteText(dir + "/external.json", map.dump());
    EXPECT_EQ(Import(dir + "/external.json", dir + "/d.rmp"), reference);
}

TEST(Mapimport, RefusesWhatTheFormatCannotHold) {
    std::string dir = ScratchDir("map-refusals");
    WriteTilesetImage(dir);
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas in the table can capture nothing and work only on
        // the map they are given.
        void (*change)(json&);
        // Only the middle of the expected line; the loop adds the tool's name and path in front
        // and, for a warning, "; left out" behind.
        std::string message;
        // An object that cannot be written: refused with --strict, otherwise
        // left out with the message as a warning and the map written.
        bool object = false;
    };
    // In the first case, index 11 of a layer four cells wide is column 3, row 2 (2 × 4 + 3), and
    // tile 9 lies beyond the tileset's 1 to 4. In 'far-object' the half tile of 4 pixels is added
    // before the range check, hence 70004 in the message.
    const std::vector<Case> cases = {
        {"foreign-tile", [](json& m) { m["layers"][0]["data"][11] = 9; },
         "layer 'ground' column 3 row 2 holds tile 9, which is not in the tileset"},
        {"isometric", [](json& m) { m["orientation"] = "isometric"; },
         "the map is isometric; only orthogonal maps can be imported"},
        {"far-object", [](json& m) { m["layers"][1]["objects"][2]["x"] = 70000; },
         "object 3 in layer 'things' at 70000,16 lies at x 70004, outside 0 to 65535", true},
        {"two-starts",
         [](json& m) {
             // Copies the start point, object 5, under a new id so that the message can tell the
             // two apart.
             json start = m["layers"][1]["objects"][4];
             start["id"] = 9;
             m["layers"][1]["objects"].push_back(start);
         },
         "object 9 in layer 'things' at 4,12 is a second start point (the first is object 5 in "
         "layer 'things' at 4,12)",
         true},
        {"exit-without-destination",
         [](json& m) { m["layers"][1]["objects"][0]["properties"] = json::array(); },
         "object 1 in layer 'things' at 8,0: an exit needs the property 'destination'", true},
        {"broken-chain",
         [](json& m) {
             // The fixture's animation already leads from tile 2 back to tile 1. This one would
             // lead from tile 2 to tile 3, giving tile 2 two successors.
             m["tilesets"][0]["tiles"][3]["animation"] = json::array(
                 {json{{"tileid", 2}, {"duration", 50}}, json{{"tileid", 3}, {"duration", 50}}});
         },
         "tileset 'town' tile 3: animation frame 0 (tile 2) does not form a chain with the "
         "animation of tile 1: a tile can be followed by only one tile"},
        {"objects-first", [](json& m) { std::swap(m["layers"][0], m["layers"][1]); },
         "object 1 in layer 'things' at 8,0: layer 'things' has no tile layer below it", true},
        {"many-layers",
         [](json& m) {
             // 255 copies of 'ground' join the two tile layers already there, which makes 257; the
             // object layer is not counted.
             for (int i = 0; i < 255; ++i)
                 m["layers"].push_back(m["layers"][0]);
         },
         "the map has 257 tile layers; at most 255 fit"},
        {"deep-groups",
         [](json& m) {
             // Each pass wraps the whole layer list in one more group, so the layers end up 100
             // groups deep.
             for (int i = 0; i < 100; ++i)
                 m["layers"] = json::array({json{{"type", "group"}, {"layers", m["layers"]}}});
         },
         "group layers are nested more than 64 deep"},
        {"bad-direction",
         [](json& m) { m["layers"][1]["objects"][4]["properties"][0]["value"] = "up"; },
         "object 5 in layer 'things' at 4,12: property 'direction' is 'up', not a number from 0 "
         "to 7, north, northeast, east, southeast, south, southwest, west, northwest",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json map = TiledJsonMap();
        c.change(map);
        std::string path = dir + "/" + c.name + ".json";
        WriteText(path, map.dump());
        // With --strict every case is refused, and the exact comparison allows no other warning
        // beside the message.
        ToolResult r = RunTool("mapimport", {"--strict", path, dir + "/out.rmp"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "mapimport: " + path + ": " + c.message + "\n");
        r = RunTool("mapimport", {path, dir + "/out.rmp"});
        if (c.object) {
            EXPECT_EQ(r.status, 0);
            // Searches instead of comparing the whole text, because the 'note' object brings a
            // warning of its own.
            EXPECT_NE(r.err.find("mapimport: " + path + ": warning: " + c.message + "; left out\n"),
                      std::string::npos)
                << r.err;
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "mapimport: " + path + ": " + c.message + "\n");
        }
        // The object cases do write this file; left in place, it would fail the check near the end
        // that no output exists.
        std::remove((dir + "/out.rmp").c_str());
    }
    // Damaged layer data in TMX files.
    struct XmlCase {
        const char* name;
        bool base64;
        std::string from, to, message;
    };
    // Taking one cell from the last row leaves 11 of 12. "AA" is still base64, so that case gets
    // as far as unpacking, while "*" is outside the base64 alphabet and fails a step earlier.
    for (const XmlCase& c : std::vector<XmlCase>{
             {"short-csv", false, "1,1,1,1\n</data>", "1,1,1\n</data>",
              "layer 'ground' holds 11 cells, not 12"},
             {"zstd", true, "compression=\"zlib\"", "compression=\"zstd\"",
              "layer 'ground' is compressed with zstd; save the map with zlib, gzip, no "
              "compression or CSV"},
             {"bad-zlib", true, "compression=\"zlib\">eJ", "compression=\"zlib\">AA",
              "layer 'ground' holds zlib data that cannot be unpacked"},
             {"not-base64", true, "compression=\"zlib\">eJ", "compression=\"zlib\">e*",
              "layer 'ground' holds data that is not base64"},
         }) {
        SCOPED_TRACE(c.name);
        std::string text = TiledXmlMap(false, c.base64);
        size_t at = text.find(c.from);
        // If the fixture's text no longer holds the pattern, the test stops here instead of
        // calling replace with an invalid position.
        ASSERT_NE(at, std::string::npos);
        // Changes the first match only, which lies in 'ground', the layer the messages name.
        text.replace(at, c.from.size(), c.to);
        std::string path = dir + "/" + c.name + ".tmx";
        WriteText(path, text);
        ToolResult r = RunTool("mapimport", {path, dir + "/out.rmp"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "mapimport: " + path + ": " + c.message + "\n");
    }
    WriteText(dir + "/broken.tmx", "<map orientation=\"orthogonal\"><layer>");
    ToolResult r = RunTool("mapimport", {dir + "/broken.tmx", dir + "/out.rmp"});
    EXPECT_EQ(r.status, 1);
    // rfind from position 0 tests for a prefix, so whatever the message says after it is left
    // open.
    EXPECT_EQ(r.err.rfind("mapimport: " + dir + "/broken.tmx: is not readable XML", 0), 0u);
    WriteText(dir + "/broken.json", "{\"layers\": [");
    r = RunTool("mapimport", {dir + "/broken.json", dir + "/out.rmp"});
    EXPECT_EQ(r.err, "mapimport: " + dir + "/broken.json: is not a JSON document\n");
    EXPECT_FALSE(FileExists(dir + "/out.rmp"));
    // A missing output argument gives status 2, apart from the 1 for a map that is refused.
    EXPECT_EQ(RunTool("mapimport", {dir + "/broken.json"}).status, 2);
    EXPECT_EQ(RunTool("mapimport", {"--help"}).status, 0);
}

} // namespace
