// Tile animation compared, cell by cell and update by update, with a plain
// stepping of every cell of every layer written here.
#include "map/Map.h"
#include "support/MapFixture.h"

#include <gtest/gtest.h>
#include <random>

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

using namespace fixture;

namespace {

// Steps every cell of every layer: the behaviour the map must keep.
class ReferenceAnimation {
public:
    ReferenceAnimation(const MapPlan& plan) : tileset_(plan.tileset) {
        for (const LayerPlan& layer : plan.layers) {
            widths_.push_back(layer.width);
            cells_.emplace_back(layer.cells.begin(), layer.cells.end());
            std::vector<int32_t> countdowns;
            for (unsigned cell : layer.cells)
                countdowns.push_back(Valid(static_cast<int32_t>(cell))
                                         ? tileset_.TileAt(static_cast<int>(cell)).delay
                                         : 0);
            countdowns_.push_back(countdowns);
        }
    }

    void Step() {
        for (size_t l = 0; l < cells_.size(); ++l) {
            for (size_t i = 0; i < cells_[l].size(); ++i) {
                int32_t& cell = cells_[l][i];
                int32_t& countdown = countdowns_[l][i];
                if (!Valid(cell) || !tileset_.TileAt(cell).animated)
                    continue;
                int32_t next = tileset_.TileAt(cell).nextTile;
                if (!Valid(next)) {
                    countdown = 0;
                    continue;
                }
                if (--countdown <= 0) {
                    cell = next;
                    countdown = tileset_.TileAt(next).delay;
                }
            }
        }
    }

    void Set(int layer, int x, int y, int32_t tile) {
        cells_[static_cast<size_t>(layer)][static_cast<size_t>(y) * widths_[layer] + x] = tile;
    }

    // Every cell's tile and countdown against the map's.
    void ExpectSame(const Map& map, int update) const {
        ASSERT_EQ(map.LayerCount(), static_cast<int>(cells_.size()));
        for (size_t l = 0; l < cells_.size(); ++l) {
            int width = widths_[l];
            for (size_t i = 0; i < cells_[l].size(); ++i) {
                int x = static_cast<int>(i) % width;
                int y = static_cast<int>(i) / width;
                int layer = static_cast<int>(l);
                ASSERT_EQ(map.GetCell(layer, x, y), cells_[l][i])
                    << "tile, update " << update << ", layer " << l << ", cell " << x << "," << y;
                ASSERT_EQ(map.Countdown(layer, x, y), countdowns_[l][i])
                    << "countdown, update " << update << ", layer " << l << ", cell " << x << ","
                    << y;
            }
        }
    }

private:
    bool Valid(int32_t tile) const { return tileset_.IsValidTile(tile); }

    Tileset tileset_;
    std::vector<int> widths_;
    std::vector<std::vector<int32_t>> cells_;
    std::vector<std::vector<int32_t>> countdowns_;
};

void Animate(MapPlan& plan, int tile, int next, int delay) {
    Tile& t = plan.tileset.TileAt(tile);
    t.animated = true;
    t.nextTile = next;
    t.delay = delay;
}

// Tiles: 0 plain; 1 -> 2 -> 3 -> 1 a loop (delays 3, 2, 1); 4 -> 5 (delay 2)
// where 5 is plain with delay 6, so the animation ends; 6 -> 20, outside the
// tileset; 7 -> 7 with delay 0; 8 <-> 9 with delay 0; 10 -> 4 (delay 4),
// plain 11 with delay 3. Cells 12, 300 and 65535 are outside the tileset.
MapPlan AnimationMap() {
    MapPlan plan;
    plan.tileset = PlainTiles(12);
    Animate(plan, 1, 2, 3);
    Animate(plan, 2, 3, 2);
    Animate(plan, 3, 1, 1);
    Animate(plan, 4, 5, 2);
    plan.tileset.TileAt(5).delay = 6;
    Animate(plan, 6, 20, 2);
    Animate(plan, 7, 7, 0);
    Animate(plan, 8, 9, 0);
    Animate(plan, 9, 8, 0);
    Animate(plan, 10, 4, 4);
    plan.tileset.TileAt(11).delay = 3;
    plan.AddLayer(5, 4).cells = {0,  1,  2,  3,   4,     //
                                 5,  6,  7,  8,   9,     //
                                 10, 11, 12, 300, 65535, //
                                 1,  1,  4,  10,  0};
    plan.AddLayer(3, 3).cells = {3, 0, 6, 8, 8, 2, 65535, 10, 11};
    plan.AddLayer(0, 0);
    plan.AddLayer(1, 1).cells = {4};
    return plan;
}

// A SetCell made just before update `before` (0: right after loading).
struct Write {
    int before;
    int layer, x, y;
    int32_t tile;
};

struct Scenario {
    const char* what;
    std::vector<Write> writes;
};

void RunScenario(Map& map, const MapPlan& plan, const std::vector<Write>& writes, int updates) {
    ReferenceAnimation reference(plan);
    reference.ExpectSame(map, 0);
    for (int update = 0; update <= updates; ++update) {
        for (const Write& w : writes) {
            if (w.before != update)
                continue;
            map.SetCell(w.layer, w.x, w.y, w.tile);
            if (map.IsValidLayer(w.layer) && map.Layer(w.layer).Contains(w.x, w.y))
                reference.Set(w.layer, w.x, w.y, w.tile);
            // Writing leaves every countdown as it was.
            reference.ExpectSame(map, update);
            if (testing::Test::HasFatalFailure())
                return;
        }
        if (update == updates)
            break;
        map.UpdateTileAnimation();
        reference.Step();
        reference.ExpectSame(map, update + 1);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

bool LoadPlan(Map& map, const MapPlan& plan) {
    std::string path = TempDir("map-animation") + "/case.rmp";
    WriteBytes(path, plan.Build());
    return map.Load(FilePtr(std::fopen(path.c_str(), "rb")), NoImages());
}

} // namespace

TEST(MapAnimationSteps, MatchTheStepOfEveryCell) {
    const Scenario scenarios[] = {
        {"no writes", {}},
        {"onto animated tiles",
         {{0, 0, 0, 0, 1},   // plain cell gets a loop tile at once
          {3, 0, 1, 3, 10},  // plain cell, later
          {2, 1, 1, 0, 4},   // a plain cell with a countdown of 0
          {5, 0, 4, 2, 8},   // outside the tileset -> alternating pair
          {7, 3, 0, 0, 7}}}, // onto the self loop
        {"off animated tiles",
         {{1, 0, 1, 0, 0},   // loop tile -> plain
          {2, 0, 4, 0, 11},  // ending chain -> plain with a delay
          {4, 0, 3, 1, 300}, // alternating pair -> outside the tileset
          {4, 1, 2, 1, -7},  // loop tile -> a negative index
          {6, 1, 0, 1, 65536}}},
        {"back and forth before one update",
         {{2, 0, 0, 3, 0},
          {2, 0, 0, 3, 2},
          {2, 0, 0, 3, 0},
          {2, 0, 0, 3, 3},
          {4, 0, 1, 3, 0},
          {4, 0, 1, 3, 5},
          {4, 0, 1, 3, 1}}},
        {"the same tile again, and cells that left the list come back",
         {{1, 0, 1, 0, 1},
          {3, 0, 4, 0, 5},  // the chain's end tile, written by hand
          {9, 0, 4, 0, 4},  // the ended chain starts again from its countdown
          {9, 0, 1, 1, 6},  // the invalid next tile again
          {12, 0, 1, 1, 1}, // from countdown 0 into the loop
          {12, 1, 2, 0, 2}}},
        {"a countdown at 1",
         {{2, 0, 1, 0, 0},   // tile 1 two updates in -> plain: stays
          {2, 0, 0, 3, 7},   // tile 1 two updates in -> the self loop
          {1, 1, 2, 1, 8}}}, // tile 2 one update in -> the pair
        {"outside the map and the layers",
         {{1, -1, 0, 0, 1},
          {1, 4, 0, 0, 1},
          {1, 0, 5, 0, 1},
          {1, 0, 0, 4, 1},
          {1, 2, 0, 0, 1},
          {1, 0, -1, -1, 1}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        Map map;
        MapPlan plan = AnimationMap();
        ASSERT_TRUE(LoadPlan(map, plan));
        RunScenario(map, plan, scenario.writes, 40);
        if (HasFatalFailure())
            return;
    }
}

// Many random writes, some onto animated tiles, on a map that is loaded
// again into the same object between rounds.
TEST(MapAnimationSteps, MatchUnderRandomWrites) {
    std::mt19937 random(5);
    Map map;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        MapPlan plan;
        plan.tileset = AnimationMap().tileset;
        std::uniform_int_distribution<int> tile(0, 14), size(1, 12), layers(1, 4);
        int layerCount = layers(random);
        for (int l = 0; l < layerCount; ++l) {
            LayerPlan& layer = plan.AddLayer(size(random), size(random));
            for (unsigned& cell : layer.cells)
                cell = static_cast<unsigned>(tile(random));
        }
        ASSERT_TRUE(LoadPlan(map, plan));
        std::vector<Write> writes;
        std::uniform_int_distribution<int> when(0, 200), any(-2, 14);
        for (int i = 0; i < 400; ++i) {
            int l = std::uniform_int_distribution<int>(0, layerCount - 1)(random);
            const LayerPlan& layer = plan.layers[static_cast<size_t>(l)];
            int x = std::uniform_int_distribution<int>(0, layer.width - 1)(random);
            int y = std::uniform_int_distribution<int>(0, layer.height - 1)(random);
            writes.push_back({when(random), l, x, y, any(random)});
        }
        RunScenario(map, plan, writes, 200);
        if (HasFatalFailure())
            return;
    }
    // A refused file leaves no layers to step.
    Bytes broken = AnimationMap().Build();
    broken.resize(300);
    std::string path = TempDir("map-animation") + "/broken.rmp";
    WriteBytes(path, broken);
    EXPECT_FALSE(map.Load(FilePtr(std::fopen(path.c_str(), "rb")), NoImages()));
    map.UpdateTileAnimation();
    map.SetCell(0, 0, 0, 1);
    EXPECT_EQ(map.LayerCount(), 0);
}

// The cells that start alike share one track, and so do cells written the
// same tile with the same countdown: an update's work follows the tracks.
TEST(MapAnimationSteps, CellsThatAnimateAlikeShareATrack) {
    MapPlan plan;
    plan.tileset = AnimationMap().tileset;
    LayerPlan& ground = plan.AddLayer(64, 64);
    for (size_t i = 0; i < ground.cells.size(); ++i)
        ground.cells[i] = i % 3 == 0 ? 1u : i % 3 == 1 ? 8u : 0u;
    plan.AddLayer(64, 64, 10);
    Map map;
    ASSERT_TRUE(LoadPlan(map, plan));
    EXPECT_EQ(map.AnimationTrackCount(), 3u); // tiles 1, 8 and 10
    for (int update = 0; update < 50; ++update)
        map.UpdateTileAnimation();
    // Tile 10 ran into 4 and then 5, which stops; its cells still follow it.
    EXPECT_EQ(map.GetCell(1, 9, 9), 5);
    EXPECT_EQ(map.AnimationTrackCount(), 3u);
    // Plain cells (countdown 0) written tile 4 in one update: one track more.
    for (int x = 0; x < 64; ++x)
        if (map.GetCell(0, x, 2) == 0)
            map.SetCell(0, x, 2, 4);
    EXPECT_EQ(map.AnimationTrackCount(), 4u);
    // Overwriting every cell of a track frees it.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            map.SetCell(1, x, y, 0);
    EXPECT_EQ(map.AnimationTrackCount(), 3u);
}
