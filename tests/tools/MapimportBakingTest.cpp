// What mapimport bakes into the tileset (flipped cells, layer opacity and
// tint, merged tilesets) read back through the engine's map reader, and
// the older file forms and foreign tilesets it meets in maps people have.
#include "MapimportFixture.h"
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "map/Map.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

using nlohmann::json;

namespace {

// Leaves the tool's error output in err on success too, so callers can look for warnings there. On
// a non-zero exit status the && stops before Read, so map keeps what it held and a map.rmp left in
// dir by an earlier call is not taken for the result.
bool ImportAndRead(const std::string& dir, const json& tiled, Map& map, std::string& err) {
    WriteText(dir + "/map.json", tiled.dump());
    ToolResult r = RunTool("mapimport", {dir + "/map.json", dir + "/map.rmp"});
    err = r.err;
    std::string path = dir + "/map.rmp";
    return r.status == 0 && map.Read(FilePtr(std::fopen(path.c_str(), "rb")));
}

// The fixture's tile pixel: red tile × 60, green x × 30, blue y × 30.
RGBA Source(int tile, int x, int y) {
    // The largest values, 180 for tile 3 and 210 for x or y 7, fit in a byte, and no two pixels of
    // the four tiles share a colour, so a wrong flip or a wrong tile shows. The formula has to
    // stay the one in WriteTilesetImage; pixel (7, 7) of tile 3 is the exception, as it is painted
    // over there.
    return RGBA{static_cast<uint8_t>(tile * 60), static_cast<uint8_t>(x * 30),
                static_cast<uint8_t>(y * 30), 255};
}

TEST(MapimportBaking, FlipsGiveTilesOfTheirOwnWithObstructionAndAnimation) {
    std::string dir = ScratchDir("map-flips");
    WriteTilesetImage(dir);
    json tiled = TiledJsonMap();
    // Tiled keeps the flips in the top bits of a cell's gid: H horizontal, V vertical, D diagonal
    // (x and y swapped). The low bits stay the gid, so 1 | H still means tile 0.
    const uint32_t H = 0x80000000u, V = 0x40000000u, D = 0x20000000u;
    // Tile 0 (gid 1) with each flip; the animated tile (gid 2) flipped.
    tiled["layers"][0]["data"] = {1 | H, 1 | V, 1 | D, 1 | H | V | D, 2 | H, 1 | H, 1, 1, 1,
                                  1,     1,     1};
    Map map;
    std::string err;
    ASSERT_TRUE(ImportAndRead(dir, tiled, map, err)) << err;
    const std::vector<int32_t>& cells = map.Layer(0).Cells();
    const Tileset& tiles = map.GetTileset();
    // Where each flip takes the source pixel (x, y): diagonal first, then
    // horizontal, then vertical.
    struct Flip {
        int cell;
        int (*sx)(int, int);
        int (*sy)(int, int);
    };
    // Each pair goes from a pixel of the copy back to the source. For cell 3 the diagonal step
    // reads (y, x), the horizontal one turns that into (y, 7 - x) and the vertical one into (7 -
    // y, 7 - x).
    const Flip flips[] = {
        {0, [](int x, int) { return 7 - x; }, [](int, int y) { return y; }},
        {1, [](int x, int) { return x; }, [](int, int y) { return 7 - y; }},
        {2, [](int, int y) { return y; }, [](int x, int) { return x; }},
        {3, [](int, int y) { return 7 - y; }, [](int x, int) { return 7 - x; }},
    };
    for (const Flip& f : flips) {
        SCOPED_TRACE(f.cell);
        int tile = cells[f.cell];
        ASSERT_GE(tile, 4); // a copy after the four tiles
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The obstruction moves with the pixels: in cell 0 the box 1..2 lands on x 5..6.
                // The diagonal flip maps this box onto itself, so in cell 2 only the colours can
                // tell whether the swap took place.
                int sx = f.sx(x, y), sy = f.sy(x, y);
                EXPECT_TRUE(tiles.TileAt(tile).At(x, y) == Source(0, sx, sy)) << x << "," << y;
                // tile 0's obstruction is the box 1..2 x 1..2
                EXPECT_EQ(tiles.TileAt(tile).IsObstructed(x, y),
                          sx >= 1 && sx < 3 && sy >= 1 && sy < 3);
            }
    }
    // The same flip twice is one tile.
    EXPECT_EQ(cells[5], cells[0]);
    // The flipped animation: both frames flipped, chained as the original.
    const Tile& first = tiles.TileAt(cells[4]);
    // Stops here if the animation was lost, because the checks below follow nextTile.
    ASSERT_TRUE(first.animated);
    // Delays count sixtieths of a second: 100 ms × 60 / 1000 = 6, and the second frame's 200 ms
    // give 12.
    EXPECT_EQ(first.delay, 6);
    const Tile& second = tiles.TileAt(first.nextTile);
    EXPECT_TRUE(second.At(0, 0) == Source(2, 7, 0));
    EXPECT_TRUE(second.IsObstructed(0, 0)); // tile 2 is 'obstruct'
    EXPECT_EQ(second.delay, 12);
    // The chain has to close on the flipped first frame; going back to plain tile 1 would show the
    // animation unflipped from its second round on.
    EXPECT_EQ(second.nextTile, cells[4]);
    EXPECT_TRUE(first.At(0, 0) == Source(1, 7, 0));
}

TEST(MapimportBaking, LayerOpacityAndTintAreBakedIntoCopies) {
    std::string dir = ScratchDir("map-opacity");
    WriteTilesetImage(dir);
    json tiled = TiledJsonMap();
    tiled["layers"][0]["opacity"] = 0.49;
    // A group's opacity and tint pass on to its layers.
    tiled["layers"][2]["opacity"] = 0.5;
    // Tiled writes the colour as #AARRGGBB: alpha 128, red 255, green 128, blue 0.
    tiled["layers"][2]["tintcolor"] = "#80ff8000";
    tiled["layers"][2]["layers"][0]["visible"] = true;
    Map map;
    std::string err;
    ASSERT_TRUE(ImportAndRead(dir, tiled, map, err)) << err;
    const Tileset& tiles = map.GetTileset();
    const Tile& ground = tiles.TileAt(map.Layer(0).Cells()[0]);
    // Opacity scales alpha alone. The product is 124.95, so cutting off the fraction would give
    // 124 and fail.
    RGBA expected = Source(0, 3, 5);
    expected.alpha = 125; // 255 × 0.49, rounded
    EXPECT_TRUE(ground.At(3, 5) == expected);
    // top's cell 1 shows the animated tile 1: colour × tint, alpha × 0.5 × 128/255
    const Tile& top = tiles.TileAt(map.Layer(1).Cells()[1]);
    // The source pixel is (60, 120, 60, 255). Red × 255/255 stays 60, green 120 × 128/255 gives
    // 60, blue × 0 gives 0, and alpha is 255 × 0.5 × 128/255 = 64.
    EXPECT_TRUE(top.At(4, 2) == (RGBA{60, 60, 0, 64}));
    ASSERT_TRUE(top.animated);
    // The next frame needs the same baking, or the layer would flicker between two opacities.
    EXPECT_EQ(tiles.TileAt(top.nextTile).At(0, 0).alpha, 64);
    // The keyed pixel stays transparent.
    EXPECT_EQ(tiles.TileAt(map.Layer(0).Cells()[3]).At(7, 7).alpha, 0);
}

TEST(MapimportBaking, TilesetsOfTheMapsTileSizeAreMerged) {
    std::string dir = ScratchDir("map-merge");
    WriteTilesetImage(dir);
    json tiled = TiledJsonMap();
    json second = tiled["tilesets"][0];
    // The fixture's tileset covers gids 1 to 4. The added ones start at 11, 21 and 31, so their
    // ranges do not overlap and a gid names one tileset.
    second["firstgid"] = 11;
    second["name"] = "second";
    tiled["tilesets"].push_back(second);
    json ui{{"firstgid", 21},
            {"name", "ui"},
            {"tilewidth", 8},
            {"tileheight", 8},
            {"tiles", json::array({json{{"id", 0}, {"image", "tiles.png"}}})}};
    json big = tiled["tilesets"][0];
    big["firstgid"] = 31;
    big["name"] = "big";
    big["tilewidth"] = 16;
    big["tileheight"] = 16;
    tiled["tilesets"].push_back(ui);
    tiled["tilesets"].push_back(big);
    // 12 - 11 = 1 is the animated tile and 14 - 11 = 3 the one with the collision box.
    tiled["layers"][0]["data"][0] = 12; // the second tileset's animated tile
    tiled["layers"][0]["data"][1] = 14;
    Map map;
    std::string err;
    ASSERT_TRUE(ImportAndRead(dir, tiled, map, err)) << err;
    EXPECT_NE(err.find("warning: tileset 'ui' is a collection of images; only tilesets cut from "
                       "one image fit; no cell shows its tiles, so it is left out\n"),
              std::string::npos)
        << err;
    const Tileset& tiles = map.GetTileset();
    ASSERT_EQ(tiles.TileCount(), 9); // 4 + 4 + the empty tile
    // The second tileset's tiles follow the first one's four, so its tile 1 becomes 4 + 1 = 5 and
    // its tile 3 becomes 7.
    EXPECT_EQ(map.Layer(0).Cells()[0], 5);
    EXPECT_EQ(map.Layer(0).Cells()[1], 7);
    // Frame ids in Tiled count within their own tileset, so the animation 1, 2 has to be shifted
    // by 4 as well; unshifted it would run into the first tileset.
    EXPECT_EQ(tiles.TileAt(5).nextTile, 6);
    EXPECT_EQ(tiles.TileAt(6).nextTile, 5);
    // the second tileset's tile 3 keeps its collision box (the bottom half)
    EXPECT_TRUE(tiles.TileAt(7).IsObstructed(0, 4));
    EXPECT_FALSE(tiles.TileAt(7).IsObstructed(0, 3));

    // A cell showing a tileset that cannot be merged is refused by its name.
    const std::vector<std::pair<uint32_t, std::string>> refused = {
        {21, "tileset 'ui' is a collection of images; only tilesets cut from one image fit "
             "(layer 'ground' column 2 row 0 shows one of its tiles)"},
        {32, "tileset 'big' has 16x16 tiles, the map 8x8 (layer 'ground' column 2 row 0 shows "
             "one of its tiles)"},
    };
    for (const auto& [gid, message] : refused) {
        // Cell 2 is column 2 of row 0, as the messages say. Each round overwrites the gid of the
        // one before, so a single cell is at fault at a time; 32 is tile 1 of 'big'.
        tiled["layers"][0]["data"][2] = gid;
        EXPECT_FALSE(ImportAndRead(dir, tiled, map, err));
        // The whole error output is compared, so a refused map must not also print the warning
        // about the unused 'ui'.
        EXPECT_EQ(err, "mapimport: " + dir + "/map.json: " + message + "\n");
    }
}

TEST(MapimportBaking, OffsetsAreLeftOutWithAWarning) {
    std::string dir = ScratchDir("map-offsets");
    WriteTilesetImage(dir);
    // The lambdas capture nothing and so convert to plain function pointers. Each gets a fresh map
    // below, which keeps one offset from showing up in the other case.
    const std::vector<std::pair<void (*)(json&), std::string>> cases = {
        {[](json& m) { m["layers"][0]["offsetx"] = 3; },
         "layer 'ground' is drawn 3,0 pixels away from its place; the offset is left out"},
        {[](json& m) {
             m["tilesets"][0]["tileoffset"] = json{{"x", 0}, {"y", -4}};
         },
         "tileset 'town' draws its tiles 0,-4 pixels away from their cells; the offset is left "
         "out"},
    };
    for (const auto& [change, warning] : cases) {
        SCOPED_TRACE(warning);
        json tiled = TiledJsonMap();
        change(tiled);
        Map map;
        std::string err;
        // The import must still succeed: an offset costs a warning, not the map.
        ASSERT_TRUE(ImportAndRead(dir, tiled, map, err)) << err;
        EXPECT_NE(err.find("warning: " + warning + "\n"), std::string::npos) << err;
    }
}

// Tiled 1.0 and 1.1 wrote properties as objects of name: value with their
// types beside them, and a tileset's tiles keyed by id.
json OldForm(json map) {
    // A std::function, because the lambda calls itself through the captured reference. It rewrites
    // a node first and then walks the children of the rewritten form; plain values match neither
    // branch and stay as they are.
    std::function<void(json&)> convert = [&](json& node) {
        if (node.is_object()) {
            if (node.contains("properties") && node["properties"].is_array()) {
                json values = json::object(), types = json::object();
                for (const json& p : node["properties"]) {
                    values[p["name"].get<std::string>()] = p["value"];
                    types[p["name"].get<std::string>()] = p["type"];
                }
                // Replaced only after the loop, which still reads the array form.
                node["properties"] = values;
                node["propertytypes"] = types;
            }
            if (node.contains("tiles") && node["tiles"].is_array()) {
                json tiles = json::object(), tileProperties = json::object();
                // Each tile is a copy, since parts of it are erased before it is stored under its
                // id.
                for (json tile : node["tiles"]) {
                    std::string id = std::to_string(tile["id"].get<int>());
                    if (tile.contains("properties")) {
                        // The holder lets convert turn the tile's property list into name: value
                        // form. Only the values are kept, so a bool is known by its JSON type
                        // alone.
                        json holder{{"properties", tile["properties"]}};
                        convert(holder);
                        tileProperties[id] = holder["properties"];
                        tile.erase("properties");
                    }
                    tile.erase("id");
                    // A tile with nothing but properties gets no entry here. The fixture's tile 2
                    // has only 'obstruct' and ends up in tileproperties alone.
                    if (!tile.empty())
                        tiles[id] = tile;
                }
                node["tiles"] = tiles;
                node["tileproperties"] = tileProperties;
            }
            for (auto& [key, value] : node.items())
                if (key != "tiles")
                    convert(value);
            if (node.contains("tiles"))
                for (auto& [key, value] : node["tiles"].items())
                    convert(value);
        } else if (node.is_array()) {
            for (json& element : node)
                convert(element);
        }
    };
    convert(map);
    return map;
}

TEST(MapimportBaking, TiledOneZeroJsonGivesTheSameMap) {
    std::string dir = ScratchDir("map-old-json");
    WriteTilesetImage(dir);
    WriteText(dir + "/new.json", TiledJsonMap().dump());
    json old = OldForm(TiledJsonMap());
    // These two checks make sure OldForm did change the map; without them the test could pass by
    // importing the same form twice.
    ASSERT_TRUE(old["tilesets"][0]["tiles"].is_object());
    ASSERT_TRUE(old["tilesets"][0]["tileproperties"].contains("2"));
    WriteText(dir + "/old.json", old.dump());
    ASSERT_EQ(RunTool("mapimport", {"--quiet", dir + "/new.json", dir + "/new.rmp"}).status, 0);
    ToolResult r = RunTool("mapimport", {"--quiet", dir + "/old.json", dir + "/old.rmp"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Equal bytes also mean that nothing of the input's file name or JSON form gets into the map.
    EXPECT_EQ(ReadBytes(dir + "/old.rmp"), ReadBytes(dir + "/new.rmp"));
}

} // namespace
