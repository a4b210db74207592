#pragma once
// A map engine over a FakeHost, with helpers that write maps into the
// host's folder.
#include "map/MapEngineState.h"
#include "support/FakeHost.h"

#include <gtest/gtest.h>

namespace talvex::test {

// Tile 0 is free, tile 1 blocks every pixel, tile 2 is free.
inline Tileset WallTiles() {
    Tileset tileset = fixture::PlainTiles(3);
    Tile& wall = tileset.TileAt(1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            wall.SetObstructed(x, y, true);
    return tileset;
}

// Moves the party position alone, as if the leader stood there; members and
// trail stay where they are.
inline void SetPartyPlace(map::MapEngineState& engine, int32_t map::TrailEntry::*field,
                          int32_t value) {
    map::TrailEntry place = engine.Sprites().PartyPlace();
    place.*field = value;
    engine.Sprites().SetPartyPlace(place);
}
inline void PlaceLeader(map::MapEngineState& engine, int x, int y) {
    SetPartyPlace(engine, &map::TrailEntry::x, x);
    SetPartyPlace(engine, &map::TrailEntry::y, y);
}

class MapEngineTest : public ::testing::Test {
protected:
    MapEngineTest() : host(TestFolder()), engine(host) {}

    // Each test has its own scratch folder, so tests may run side by side.
    static std::string TestFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("mapengine/") + info->test_suite_name() + "." + info->name();
    }

    // A map of width × height free tiles of 16 pixels, start at (sx, sy).
    fixture::MapPlan OpenMap(int width, int height, unsigned sx = 0, unsigned sy = 0) {
        fixture::MapPlan plan;
        plan.AddLayer(width, height, 0);
        plan.startX = sx;
        plan.startY = sy;
        plan.tileset = WallTiles();
        return plan;
    }

    void Enter(const fixture::MapPlan& plan, const std::string& name = "test.rmp") {
        host.Write("maps/" + name, plan.Build());
        engine.ChangeMap(name);
        ASSERT_TRUE(engine.IsMapLoaded()) << (host.messages.empty() ? "" : host.messages.back());
    }

    FakeHost host;
    map::MapEngineState engine;
};

} // namespace talvex::test
