/*
 * Carries the fixture map through the importer and into the engine's own reader. The picture and
 * the JSON map are written to a scratch folder, mapimport turns them into an .rmp file, and
 * Map::Read loads that file. The loaded map is then compared with the values the fixture should
 * give, from the start point and layers to tiles and entities. The animation runs at the end
 * because it changes the loaded map.
 */
#include "MapimportFixture.h"
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "map/Map.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

namespace {

TEST(MapimportRoundTrip, TheEngineReadsTheImportedMap) {
    std::string dir = ScratchDir("map-roundtrip");
    WriteTilesetImage(dir);
    std::string text = TiledJsonMap().dump();
    WriteBytes(dir + "/map.json", std::vector<uint8_t>(text.begin(), text.end()));
    // Stops the test here when the import fails, as the checks below need the file it writes.
    ASSERT_EQ(RunTool("mapimport", {"--quiet", dir + "/map.json", dir + "/map.rmp"}).status, 0);

    Map map;
    std::string path = dir + "/map.rmp";
    ASSERT_TRUE(map.Read(FilePtr(std::fopen(path.c_str(), "rb"))));
    EXPECT_EQ(map.StartX(), 4);
    EXPECT_EQ(map.StartY(), 12);
    EXPECT_EQ(map.StartLayer(), 0);
    EXPECT_EQ(map.StartDirection(), 2); // east
    EXPECT_EQ(map.MusicName(), "theme.ogg");
    EXPECT_EQ(map.ScriptName(), "town.js");

    ASSERT_EQ(map.LayerCount(), 2);
    EXPECT_EQ(map.Layer(0).Name(), "ground");
    EXPECT_TRUE(map.Layer(0).IsVisible());
    EXPECT_EQ(map.Layer(1).Name(), "top");
    EXPECT_FALSE(map.Layer(1).IsVisible());
    EXPECT_EQ(map.Layer(0).Width(), 4);
    EXPECT_EQ(map.Layer(0).Height(), 3);
    // Row by row, four cells to a row. Tiled counts this tileset from 1, the engine from 0, so the
    // last row, 1,1,1,1 in the TMX form, reads as 0,0,0,0.
    EXPECT_EQ(map.Layer(0).Cells(), (std::vector<int32_t>{0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 0, 0}));
    // empty cells show the transparent tile added at the end
    EXPECT_EQ(map.Layer(1).Cells(), (std::vector<int32_t>{4, 1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2}));

    const Tileset& tiles = map.GetTileset();
    // The 16 x 16 picture gives four 8 x 8 tiles, 0 to 3; tile 4 is the transparent one that empty
    // cells use.
    ASSERT_EQ(tiles.TileCount(), 5);
    EXPECT_EQ(tiles.TileWidth(), 8);
    EXPECT_EQ(tiles.TileHeight(), 8);
    EXPECT_TRUE(tiles.TileAt(0).At(3, 5) == (RGBA{0, 90, 150, 255}));
    EXPECT_TRUE(tiles.TileAt(3).At(7, 7) == (RGBA{255, 0, 255, 0})); // keyed away
    EXPECT_EQ(tiles.TileAt(4).At(2, 2).alpha, 0);
    // the animation 1 (100 ms) -> 2 (200 ms) -> 1
    EXPECT_TRUE(tiles.TileAt(1).animated);
    EXPECT_EQ(tiles.TileAt(1).nextTile, 2);
    // The delay counts updates at 60 a second, not milliseconds: 100 × 60 / 1000 = 6, and 200 ms
    // gives 12.
    EXPECT_EQ(tiles.TileAt(1).delay, 6);
    EXPECT_TRUE(tiles.TileAt(2).animated);
    EXPECT_EQ(tiles.TileAt(2).nextTile, 1);
    EXPECT_EQ(tiles.TileAt(2).delay, 12);
    EXPECT_FALSE(tiles.TileAt(0).animated);
    // obstruction: tile 0 the box of its triangle, tile 2 entirely, tile 3 its bottom half
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(tiles.TileAt(0).IsObstructed(x, y), x >= 1 && x < 3 && y >= 1 && y < 3);
            EXPECT_TRUE(tiles.TileAt(2).IsObstructed(x, y));
            EXPECT_EQ(tiles.TileAt(3).IsObstructed(x, y), y >= 4);
            EXPECT_FALSE(tiles.TileAt(4).IsObstructed(x, y));
        }

    // The start point and the object of class 'note' do not become entities.
    ASSERT_EQ(map.EntityCount(), 4);
    const auto& exit = static_cast<const ExitEntity&>(map.Entity(0));
    // The static_cast above checks nothing, so the kind must be asserted before a member of the
    // derived class is called.
    ASSERT_EQ(exit.Kind(), EntityKind::Exit);
    // The object lies at 8,0 in the Tiled map; the entity sits half a tile further on both axes,
    // at 12,4.
    EXPECT_EQ(exit.X(), 12);
    EXPECT_EQ(exit.Y(), 4);
    // An entity takes the tile layer below its object layer, here 'ground'.
    EXPECT_EQ(exit.Layer(), 0);
    EXPECT_EQ(exit.Destination(), "cave.rmp");
    EXPECT_EQ(exit.FadeTime(), 500);
    const auto& person = static_cast<const PersonEntity&>(map.Entity(1));
    ASSERT_EQ(person.Kind(), EntityKind::Person);
    EXPECT_EQ(person.X(), 20);
    EXPECT_EQ(person.Y(), 20);
    EXPECT_EQ(person.Name(), "Bob");
    EXPECT_EQ(person.Spriteset(), "bob.rss");
    EXPECT_EQ(person.Movement(), 1);
    EXPECT_EQ(person.Script(), "TalkBob");
    const auto& trigger = static_cast<const TriggerEntity&>(map.Entity(2));
    ASSERT_EQ(trigger.Kind(), EntityKind::Trigger);
    EXPECT_EQ(trigger.X(), 4);
    EXPECT_EQ(trigger.Y(), 20);
    EXPECT_EQ(trigger.Function(), "OnStep");
    const auto& doodad = static_cast<const DoodadEntity&>(map.Entity(3));
    ASSERT_EQ(doodad.Kind(), EntityKind::Doodad);
    EXPECT_EQ(doodad.X(), 28);
    EXPECT_EQ(doodad.Y(), 12);
    EXPECT_EQ(doodad.Spriteset(), "box.rss");
    EXPECT_EQ(doodad.Function(), "OpenBox");
    EXPECT_TRUE(doodad.IsObstructive());
    EXPECT_EQ(doodad.Activation(), 1);

    // The chain runs in the engine: tile 1 becomes 2 at the 6th update, 1 again 12 later.
    for (int update = 1; update <= 18; ++update) {
        // 18 updates are one full round of the chain, 6 on tile 1 and 12 on tile 2.
        map.UpdateTileAnimation();
        EXPECT_EQ(map.GetCell(0, 1, 0), update < 6 ? 1 : update < 18 ? 2 : 1) << update;
    }
}

} // namespace
