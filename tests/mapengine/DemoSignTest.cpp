// The demo's sign in the fields stands in the way, as the village's do: its
// tile blocks walking into it from every open side, on the built map.
#include "MapEngineFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

namespace {

fixture::Bytes ReadBuilt(const std::string& path) {
    std::ifstream in(std::string(TALVEX_DIST_DIR) + "/games/demo/" + path, std::ios::binary);
    return fixture::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

class DemoSign : public MapEngineTest {};

TEST_F(DemoSign, TheFieldSignBlocksWalkingIntoIt) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TALVEX_DIST_DIR) +
                                                                 "/games/demo/spritesets"))
        host.Write("spritesets/" + entry.path().filename().string(),
                   ReadBuilt("spritesets/" + entry.path().filename().string()));
    engine.Sprites().AddPartyCharacter("hero.rss");
    host.Write("maps/field.rmp", ReadBuilt("maps/field.rmp"));
    host.mapScripts.insert("scripts/field.js");
    engine.ChangeMap("field.rmp");
    ASSERT_TRUE(engine.IsMapLoaded()) << (host.messages.empty() ? "" : host.messages.back());

    const DoodadEntity* sign = nullptr;
    for (const Doodad& doodad : engine.Sprites().Doodads())
        if (doodad.entity->Function() == "ReadSign")
            sign = doodad.entity;
    ASSERT_NE(sign, nullptr);
    // Walk at it from the east, the south and the north, straight on and a
    // little to one side (what stands west of it stops the party before).
    const struct {
        int dx, dy, key;
    } approaches[] = {{24, 0, input::key::Left},  {24, 6, input::key::Left},
                      {24, -6, input::key::Left}, {0, 24, input::key::Up},
                      {5, 24, input::key::Up},    {-5, 24, input::key::Up},
                      {0, -24, input::key::Down}, {5, -24, input::key::Down}};
    for (const auto& a : approaches) {
        SetPartyPlace(engine, &TrailEntry::layer, sign->Layer());
        PlaceLeader(engine, sign->X() + a.dx, sign->Y() + a.dy);
        host.keys = {a.key};
        for (int update = 0; update < 40; ++update)
            engine.Sprites().MovePartyByKeys();
        const int reachedX = engine.Sprites().PartyX() - sign->X();
        const int reachedY = engine.Sprites().PartyY() - sign->Y();
        EXPECT_TRUE(reachedX * a.dx > 0 || reachedY * a.dy > 0)
            << "walked from " << a.dx << "," << a.dy << " to " << reachedX << "," << reachedY
            << " of the sign";
    }
}
