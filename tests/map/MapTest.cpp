// Reading .rmp maps, cell access and tile animation.
#include "map/Map.h"

#include "support/MapFixture.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

using namespace fixture;

namespace {

// Writes the bytes to disk and reopens them, so Load reads a real file stream. The returned
// FilePtr owns that stream. If fopen fails it holds null, which Load is expected to refuse, so
// such a failure looks like a refused map.
FilePtr OpenBytes(const Bytes& bytes) {
    std::string path = TempDir("map") + "/case.rmp";
    WriteBytes(path, bytes);
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

bool LoadMap(Map& map, const MapPlan& plan) {
    return map.Load(OpenBytes(plan.Build()), NoImages());
}

// The order of the Add calls fixes the entity indexes the tests use: 0 is the exit, 1 the person,
// 2 the trigger, 3 the doodad. Layers are 0 and 1 only. Adding or reordering anything here shifts
// the limits that the refusal and range tests probe.
MapPlan TwoLayerMap() {
    MapPlan plan;
    plan.startX = 40;
    plan.startY = 50;
    plan.startLayer = 1;
    plan.startDirection = 6;
    plan.music = "town.ogg";
    plan.script = "town.js";
    LayerPlan& ground = plan.AddLayer(3, 2);
    // Cells run row by row, so with width 3 the cell at x, y is entry y * 3 + x: (2, 0) is the
    // third entry, tile 2, and (0, 1) is the fourth, tile 3.
    ground.cells = {0, 1, 2, 3, 0, 1};
    ground.name = "ground";
    LayerPlan& top = plan.AddLayer(2, 2, 1);
    top.flags = 1;
    plan.AddExit(16, 32, 0, "next.rmp", 250);
    plan.AddPerson(5, 6, 1, "Bob", "bob.rss", 2);
    plan.AddTrigger(7, 8, 0, "OnStep");
    plan.AddDoodad(9, 10, 1, "barrel.rss", "OnBarrel", true, 1);
    plan.tileset = PlainTiles(4);
    return plan;
}

// Tile 0 animated to 1 with delay `firstDelay`, tile 1 animated to 0 with
// delay `secondDelay` (both not animated when the delay is negative),
// tile 2 plain, tile 3 animated to tile 9 (not in the tileset).
MapPlan AnimatedMap(int firstDelay, int secondDelay, bool secondAnimated = true) {
    MapPlan plan;
    // The cell at x 0 starts on animated tile 0 and the one at x 1 on plain tile 2, so one map
    // shows both a changing and a fixed cell.
    plan.AddLayer(2, 1).cells = {0, 2};
    plan.tileset = PlainTiles(4);
    plan.tileset.TileAt(0).animated = true;
    plan.tileset.TileAt(0).nextTile = 1;
    plan.tileset.TileAt(0).delay = firstDelay;
    // With false here, tile 1 ends the animation: its next tile and delay are still set but must
    // have no effect.
    plan.tileset.TileAt(1).animated = secondAnimated;
    plan.tileset.TileAt(1).nextTile = 0;
    plan.tileset.TileAt(1).delay = secondDelay;
    // No cell uses tile 3 until a test puts it in the layer's cells.
    plan.tileset.TileAt(3).animated = true;
    plan.tileset.TileAt(3).nextTile = 9;
    plan.tileset.TileAt(3).delay = 1;
    return plan;
}

} // namespace

TEST(Map, NewMapIsEmpty) {
    Map map;
    EXPECT_EQ(map.LayerCount(), 0);
    EXPECT_EQ(map.EntityCount(), 0);
    EXPECT_EQ(map.GetTileset().TileCount(), 0);
    EXPECT_EQ(map.GetTileset().TileWidth(), 16);
}

TEST(Map, LoadsHeaderLayersEntitiesAndTileset) {
    Map map;
    ASSERT_TRUE(LoadMap(map, TwoLayerMap()));
    EXPECT_EQ(map.StartX(), 40);
    EXPECT_EQ(map.StartY(), 50);
    EXPECT_EQ(map.StartLayer(), 1);
    EXPECT_EQ(map.StartDirection(), 6);
    EXPECT_EQ(map.MusicName(), "town.ogg");
    EXPECT_EQ(map.ScriptName(), "town.js");
    ASSERT_EQ(map.LayerCount(), 2);
    EXPECT_EQ(map.Layer(0).Name(), "ground");
    EXPECT_EQ(map.Layer(0).Width(), 3);
    EXPECT_EQ(map.Layer(0).Height(), 2);
    EXPECT_EQ(map.Layer(0).Pairs()[0], -4);
    EXPECT_TRUE(map.Layer(0).IsVisible());
    EXPECT_FALSE(map.Layer(1).IsVisible()); // flags 1
    EXPECT_EQ(map.GetCell(0, 2, 0), 2);
    EXPECT_EQ(map.GetCell(0, 0, 1), 3);
    EXPECT_EQ(map.GetTileset().TileCount(), 4);

    ASSERT_EQ(map.EntityCount(), 4);
    // The cast itself checks nothing. The Kind assertion has to come before the first exit-only
    // accessor, because its fatal failure leaves the test before an object of another type is read
    // as an exit. The other three entities below follow the same order.
    const auto& exit = static_cast<const ExitEntity&>(map.Entity(0));
    ASSERT_EQ(exit.Kind(), EntityKind::Exit);
    EXPECT_EQ(exit.X(), 16);
    EXPECT_EQ(exit.Y(), 32);
    EXPECT_EQ(exit.Destination(), "next.rmp");
    EXPECT_EQ(exit.FadeTime(), 250);
    const auto& person = static_cast<const PersonEntity&>(map.Entity(1));
    ASSERT_EQ(person.Kind(), EntityKind::Person);
    EXPECT_EQ(person.Layer(), 1);
    EXPECT_EQ(person.Name(), "Bob");
    EXPECT_EQ(person.Spriteset(), "bob.rss");
    EXPECT_EQ(person.Movement(), 2);
    EXPECT_EQ(person.Script(), "person script");
    const auto& trigger = static_cast<const TriggerEntity&>(map.Entity(2));
    ASSERT_EQ(trigger.Kind(), EntityKind::Trigger);
    EXPECT_EQ(trigger.Function(), "OnStep");
    const auto& doodad = static_cast<const DoodadEntity&>(map.Entity(3));
    ASSERT_EQ(doodad.Kind(), EntityKind::Doodad);
    EXPECT_EQ(doodad.X(), 9);
    EXPECT_EQ(doodad.Spriteset(), "barrel.rss");
    EXPECT_EQ(doodad.Function(), "OnBarrel");
    EXPECT_TRUE(doodad.IsObstructive());
    EXPECT_EQ(doodad.Activation(), 1);
}

TEST(Map, UnknownEntityTypeMakesNoEntityAndTheNextHeaderFollows) {
    MapPlan plan = TwoLayerMap();
    // The count is held apart from the records, so both are reset before new entities are added.
    plan.entities.clear();
    plan.entityCount = 0;
    // Type 7 gets a header and no body. The trigger is read correctly only if the reader goes on
    // right after that header, so finding X 3 below shows that it consumed neither too much nor
    // too little.
    plan.EntityHeader(1, 2, 0, 7);
    plan.AddTrigger(3, 4, 0, "After");
    Map map;
    ASSERT_TRUE(LoadMap(map, plan));
    ASSERT_EQ(map.EntityCount(), 1);
    EXPECT_EQ(map.Entity(0).Kind(), EntityKind::Trigger);
    EXPECT_EQ(map.Entity(0).X(), 3);
}

TEST(Map, ZeroLayersLoad) {
    MapPlan plan;
    plan.tileset = PlainTiles(1);
    Map map;
    ASSERT_TRUE(LoadMap(map, plan));
    EXPECT_EQ(map.LayerCount(), 0);
    EXPECT_EQ(map.GetCell(0, 0, 0), 0);
}

// Refused maps leave an empty map behind.
TEST(Map, RefusedFiles) {
    MapPlan named = TwoLayerMap();
    named.tilesetName = "tiles.rts"; // a tileset still follows
    MapPlan noTiles = TwoLayerMap();
    noTiles.tileset = Tileset();
    MapPlan noTileset = TwoLayerMap();
    noTileset.withTileset = false;
    MapPlan strings = TwoLayerMap();
    strings.stringCount = 2;
    Bytes badMagic = TwoLayerMap().Build();
    badMagic[1] = 'x';
    Bytes version2 = TwoLayerMap().Build();
    version2[4] = 2;
    Bytes truncated = TwoLayerMap().Build();
    truncated.pop_back();
    MapPlan hugeLayer = TwoLayerMap();
    // 60000 x 60000 is 3,600,000,000 cells, more than a signed 32-bit int can hold
    // (2,147,483,647), so the case also covers a size product that would overflow in int
    // arithmetic.
    hugeLayer.layers[0].width = 60000;
    hugeLayer.layers[0].height = 60000;
    hugeLayer.layers[0].cells.resize(4); // the file holds far fewer cells
    MapPlan manyEntities = TwoLayerMap();
    // Only the announced count changes; the plan still writes four entity records.
    manyEntities.entityCount = 65535;
    Bytes badTileset = TwoLayerMap().Build();
    // Nothing follows the tileset in this plan, so its start is the file size less the size of the
    // same tileset written alone. The tile count must match the one in TwoLayerMap, or the byte
    // changed next would lie elsewhere.
    size_t tilesetStart = badTileset.size() - TilesetBytes(PlainTiles(4)).size();
    badTileset[tilesetStart + 12] = 16; // 16 bits per pixel
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"tileset named by file", named.Build()},
        {"tileset without tiles", noTiles.Build()},
        {"no tileset at all", noTileset.Build()},
        {"two strings", strings.Build()},
        {"wrong magic", badMagic},
        {"version 2", version2},
        {"ends inside the tileset", truncated},
        {"layer larger than the file", hugeLayer.Build()},
        {"more entities than the file holds", manyEntities.Build()},
        {"tileset the tileset reader refuses", badTileset},
        {"header only", Bytes(badMagic.begin(), badMagic.begin() + 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Map map;
        // A good map is loaded first, so the zero counts below show that the refusal cleared old
        // contents and not merely that the object was new.
        ASSERT_TRUE(LoadMap(map, TwoLayerMap()));
        EXPECT_FALSE(map.Load(OpenBytes(c.bytes), NoImages()));
        EXPECT_EQ(map.LayerCount(), 0);
        EXPECT_EQ(map.EntityCount(), 0);
        EXPECT_EQ(map.GetTileset().TileCount(), 0);
    }
    Map map;
    EXPECT_FALSE(map.Load(nullptr, NoImages()));
}

// Entrances and the entrances exits lead to come from the block after the
// tileset; unknown chunks are skipped and bytes there without the block's
// magic (or of another version) are not read. A block that is there but
// broken refuses the map.
TEST(Map, ExtensionBlockAfterTheTileset) {
    const Bytes gate = Entrance("gate", 30, 40, 1, 6);
    const Bytes entrances = Chunk("ENTR", Counted(2, gate + Entrance("well", 1, 2, 0, 0)));
    // The 0 is an entity index, and entity 0 of TwoLayerMap is its exit.
    const Bytes exitToGate = Chunk("EXEN", Counted(1, ExitEntrance(0, "gate")));
    struct Case {
        const char* what;
        Bytes after;
        bool loads;
        size_t entrances = 0;
        const char* exitEntrance = "";
    };
    // Several refusals sit just past what TwoLayerMap holds: its layers are 0 and 1, so an
    // entrance on layer 2 is the first without one; entity 1 is a person and not an exit; and
    // index 9 is beyond its four entities.
    const Case cases[] = {
        {"nothing after the tileset", {}, true, 0, ""},
        {"entrances and an exit's", Extension(1, entrances + exitToGate), true, 2, "gate"},
        {"an unknown chunk between",
         Extension(1, entrances + Chunk("ZZZZ", {1, 2, 3}) + exitToGate), true, 2, "gate"},
        {"a chunk longer than its records",
         Extension(1, Chunk("ENTR", Counted(1, gate) + Bytes{9, 9})), true, 1, ""},
        {"other bytes", Bytes{'j', 'u', 'n', 'k', 0, 0, 0}, true, 0, ""},
        {"another version", Extension(2, Chunk("ENTR", {0xFF})), true, 0, ""},
        {"a chunk past the end", Extension(1, Chunk("ENTR", Counted(1, gate), 100)), false},
        {"records past their chunk", Extension(1, Chunk("ENTR", Counted(2, gate))), false},
        {"an entrance on a layer the map lacks",
         Extension(1, Chunk("ENTR", Counted(1, Entrance("x", 0, 0, 2, 0)))), false},
        {"an entrance facing no direction",
         Extension(1, Chunk("ENTR", Counted(1, Entrance("x", 0, 0, 0, 8)))), false},
        {"an exit's entrance on a person",
         Extension(1, Chunk("EXEN", Counted(1, ExitEntrance(1, "g")))), false},
        {"an exit's entrance past the entities",
         Extension(1, Chunk("EXEN", Counted(1, ExitEntrance(9, "g")))), false},
        {"a cut chunk header", Extension(1, Bytes{'E', 'N'}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapPlan plan = TwoLayerMap();
        plan.after = c.after;
        Map map;
        ASSERT_EQ(LoadMap(map, plan), c.loads);
        if (!c.loads)
            continue;
        EXPECT_EQ(map.Entrances().size(), c.entrances);
        EXPECT_EQ(static_cast<const ExitEntity&>(map.Entity(0)).Entrance(), c.exitEntrance);
        if (c.entrances == 0)
            continue;
        // Each case that expects entrances writes "gate" first, so one set of expected values
        // serves them all and also shows that file order is kept.
        const MapEntrance& first = map.Entrances()[0];
        EXPECT_EQ(first.name, "gate");
        EXPECT_EQ(first.x, 30);
        EXPECT_EQ(first.y, 40);
        EXPECT_EQ(first.layer, 1);
        EXPECT_EQ(first.direction, 6);
    }
}

TEST(Map, OutOfRangeCellsAndLayersReadZeroAndAreNotWritten) {
    Map map;
    ASSERT_TRUE(LoadMap(map, TwoLayerMap()));
    // Each row is layer, x, y. Layer 0 is 3 wide and 2 high, so x 3 and y 2 are the first values
    // outside. Testing only the flat index would not do: (3, 0) gives index 3, which holds tile 3,
    // yet 0 is expected.
    const int outside[][3] = {{0, -1, 0}, {0, 3, 0}, {0, 0, 2}, {0, 0, -1}, {2, 0, 0}, {-1, 0, 0}};
    for (const auto& p : outside) {
        map.SetCell(p[0], p[1], p[2], 3);
        EXPECT_EQ(map.GetCell(p[0], p[1], p[2]), 0);
    }
    // Nothing inside changed.
    EXPECT_EQ(map.Layer(0).Cells(), (std::vector<int32_t>{0, 1, 2, 3, 0, 1}));
    map.SetCell(0, 1, 1, 2);
    EXPECT_EQ(map.GetCell(0, 1, 1), 2);

    map.SetLayerVisible(5, true);
    EXPECT_FALSE(map.IsLayerVisible(5));
    EXPECT_FALSE(map.IsLayerVisible(-1));
    // Layer 1 was loaded hidden and layer 0 visible, so both calls have to change something for
    // the checks to pass.
    map.SetLayerVisible(1, true);
    EXPECT_TRUE(map.IsLayerVisible(1));
    map.SetLayerVisible(0, false);
    EXPECT_FALSE(map.IsLayerVisible(0));
}

TEST(MapLayer, HoldsWidthTimesHeightCells) {
    struct Case {
        int32_t width, height;
        std::vector<int32_t> given, held;
    };
    const Case cases[] = {
        {2, 2, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {2, 2, {1, 2}, {1, 2, 0, 0}}, // filled with tile 0
        {1, 2, {1, 2, 3, 4}, {1, 2}}, // cut
        {3, 0, {1, 2}, {}},
        {-2, 3, {1, 2}, {}}, // a negative size holds nothing
    };
    for (const Case& c : cases) {
        MapLayer layer("layer", c.width, c.height, c.given, {}, true);
        EXPECT_EQ(layer.Cells(), c.held) << c.width << " x " << c.height;
        // For -2 x 3 the product has to be 0, so the layer cannot report both sizes as they were
        // given. Code that loops over width and height relies on this match with the cell vector.
        EXPECT_EQ(layer.Cells().size(), static_cast<size_t>(layer.Width()) * layer.Height());
        EXPECT_FALSE(layer.Contains(c.width, 0));
    }
}

// The countdown starts at tile 0's delay and drops by one per update: 4, 3, 2, 1, then 0 at the
// 5th, when tile 1 appears and its delay of 3 is loaded. That runs out three updates later, at the
// 8th.
TEST(MapAnimation, DelayFiveThenThree) {
    Map map;
    ASSERT_TRUE(LoadMap(map, AnimatedMap(5, 3)));
    std::vector<int> shown;
    for (int update = 1; update <= 9; ++update) {
        map.UpdateTileAnimation();
        shown.push_back(map.GetCell(0, 0, 0));
    }
    // Changes to tile 1 at the 5th update, away from it at the 8th.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(map.GetCell(0, 1, 0), 2); // plain tiles never change
}

TEST(MapAnimation, DelayZeroPairsAlternateAndSelfLoopsStay) {
    Map map;
    ASSERT_TRUE(LoadMap(map, AnimatedMap(0, 0)));
    for (int update = 1; update <= 4; ++update) {
        map.UpdateTileAnimation();
        // A delay of 0 acts like a delay of 1: the countdown is already used up at the next
        // update, so the tile changes each time. Odd updates show tile 1, even ones tile 0.
        EXPECT_EQ(map.GetCell(0, 0, 0), update % 2);
    }
    MapPlan self = AnimatedMap(0, 0);
    self.tileset.TileAt(0).nextTile = 0;
    // Loading into the same object must replace the running animation of the previous map as well
    // as its tiles.
    ASSERT_TRUE(LoadMap(map, self));
    for (int update = 0; update < 3; ++update) {
        map.UpdateTileAnimation();
        EXPECT_EQ(map.GetCell(0, 0, 0), 0);
    }
}

// SetCell replaces the tile only; the countdown left by the old tile carries over. The first half
// writes a plain tile, where it no longer matters, the second an animated one, where it decides
// when the next change comes.
TEST(MapAnimation, SetCellKeepsTheCountdownRunning) {
    Map map;
    // Tile 0: delay 2 to tile 1. After one update the countdown is 1.
    ASSERT_TRUE(LoadMap(map, AnimatedMap(2, 4, false)));
    map.UpdateTileAnimation();
    ASSERT_EQ(map.Countdown(0, 0, 0), 1);
    map.SetCell(0, 0, 0, 2); // not animated: stays
    map.UpdateTileAnimation();
    map.UpdateTileAnimation();
    EXPECT_EQ(map.GetCell(0, 0, 0), 2);

    ASSERT_TRUE(LoadMap(map, AnimatedMap(2, 4)));
    map.UpdateTileAnimation();
    ASSERT_EQ(map.Countdown(0, 0, 0), 1);
    // Tile 1's own delay of 4 is not loaded. The countdown of 1 reaches 0 at the next update, the
    // cell moves to tile 0, and the countdown becomes tile 0's delay, 2.
    map.SetCell(0, 0, 0, 1); // animated: moves on at the next update
    map.UpdateTileAnimation();
    EXPECT_EQ(map.GetCell(0, 0, 0), 0);
    EXPECT_EQ(map.Countdown(0, 0, 0), 2);
}

TEST(MapAnimation, TilesOutsideTheTilesetNeverAnimate) {
    MapPlan plan = AnimatedMap(1, 1);
    // Both ways to leave the four-tile tileset: tile 3 is inside but leads to missing tile 9, and
    // 40 is itself missing, so it has no delay and its countdown is 0.
    plan.layers[0].cells = {3, 40};
    Map map;
    ASSERT_TRUE(LoadMap(map, plan));
    EXPECT_EQ(map.Countdown(0, 1, 0), 0);
    for (int update = 0; update < 3; ++update)
        map.UpdateTileAnimation();
    EXPECT_EQ(map.GetCell(0, 0, 0), 3);  // next tile 9 is not in the tileset
    EXPECT_EQ(map.GetCell(0, 1, 0), 40); // kept as it is
    EXPECT_EQ(map.TileImage(40), nullptr);
}

// Every truncation of a good file is refused, and header bytes set to
// extreme values never make the reader fault.
TEST(Map, DamagedFilesNeverFault) {
    Bytes good = TwoLayerMap().Build();
    // Reads from memory, as a package member stream would.
    auto load = [](Map& map, Bytes bytes) {
        bytes.push_back(0); // fmemopen needs a buffer even for no bytes
        // The stream reads straight from this lambda's own copy of the bytes, which must stay
        // alive and unresized until Load returns. The length leaves out the added zero, so a cut
        // file does not gain a byte.
        FilePtr file(fmemopen(bytes.data(), bytes.size() - 1, "rb"));
        return map.Load(std::move(file), NoImages());
    };
    // The lengths run from 0 to one byte short of the whole file, which is left for the check
    // after the loop.
    for (size_t length = 0; length < good.size(); ++length) {
        Map map;
        ASSERT_FALSE(load(map, Bytes(good.begin(), good.begin() + static_cast<long>(length))))
            << length;
    }
    // The whole file loads through the same memory stream, so the refusals above come from the cut
    // and not from the way the file was opened.
    Map whole;
    ASSERT_TRUE(load(whole, good));
    for (size_t at = 0; at < 420 && at < good.size(); ++at) {
        for (uint8_t value : {uint8_t{0}, uint8_t{0xFF}}) {
            // A fresh copy each time keeps the damage to a single byte.
            Bytes damaged = good;
            damaged[at] = value;
            Map map;
            // Either result is accepted, since a changed byte can still give a valid map. When it
            // loads, the cell count must match the reported size, and one animation step must cope
            // with whatever was read.
            if (load(map, damaged)) {
                for (int l = 0; l < map.LayerCount(); ++l)
                    ASSERT_EQ(map.Layer(l).Cells().size(),
                              static_cast<size_t>(map.Layer(l).Width()) * map.Layer(l).Height());
                map.UpdateTileAnimation();
            }
        }
    }
}
