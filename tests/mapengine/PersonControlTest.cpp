// Persons under script control: made and destroyed by scripts, moved,
// turned and hidden, and the test whether a place is free for a person.
#include "MapEngineFixture.h"

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

using fixture::MapPlan;

namespace {

// Base rectangles 8 × 8 pixels (centre offset 3).
constexpr SpritesetBase Square{0, 0, 7, 7};

} // namespace

class PersonControl : public MapEngineTest {
protected:
    void SetUp() override {
        // A wall in column 5; an obstructive doodad at (40, 120).
        MapPlan plan = OpenMap(10, 10);
        for (int row = 0; row < 10; ++row)
            plan.layers[0].cells[row * 10 + 5] = 1;
        plan.AddLayer(10, 10, 0);
        plan.AddPerson(20, 20, 0, "Ann", "p.rss");
        plan.AddDoodad(40, 120, 0, "p.rss", "", true, 2);
        plan.script = "town.js";
        host.mapScripts.insert("scripts/town.js");
        WriteSpriteset(host, "p.rss", Square);
        Enter(plan);
    }
    MapSprites& sprites() { return engine.Sprites(); }
};

// A person made by a script joins the persons after the map's, shares the
// spriteset cache, and goes with the map; destroying any person gives its
// spriteset back.
TEST_F(PersonControl, MadePersonsLiveUntilTheMapChanges) {
    EXPECT_TRUE(engine.CreatePerson("Cid", "p.rss", 60, 30, 1));
    EXPECT_EQ(sprites().PersonCount(), 2);
    EXPECT_EQ(sprites().PersonIndex("Cid"), 1);
    EXPECT_EQ(sprites().Cache().CountOf("p.rss"), 3);
    PersonView cid;
    ASSERT_TRUE(sprites().GetPerson(1, cid));
    EXPECT_EQ(cid.x, 60);
    EXPECT_EQ(cid.layer, 1);
    EXPECT_EQ(cid.direction, 4);
    // Commands move it like any person.
    sprites().QueueCommand("Cid", CommandWalkEast, false);
    EXPECT_FALSE(sprites().IsCommandQueueEmpty("Cid"));
    sprites().UpdatePersons();
    EXPECT_TRUE(sprites().IsCommandQueueEmpty("Cid"));
    ASSERT_TRUE(sprites().GetPerson(1, cid));
    EXPECT_EQ(cid.x, 61);

    // Refused: a name taken, no name, a layer the map lacks, a spriteset
    // that does not load (reported).
    EXPECT_FALSE(engine.CreatePerson("Ann", "p.rss", 0, 0, 0));
    EXPECT_FALSE(engine.CreatePerson("", "p.rss", 0, 0, 0));
    EXPECT_FALSE(engine.CreatePerson("Dan", "p.rss", 0, 0, 2));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(engine.CreatePerson("Dan", "gone.rss", 0, 0, 0));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Error: Cannot load spriteset 'gone.rss'");
    EXPECT_EQ(sprites().PersonCount(), 2);

    // A person of the map may go too; the others move up.
    EXPECT_TRUE(sprites().DestroyPerson("Ann"));
    EXPECT_FALSE(sprites().DestroyPerson("Ann"));
    EXPECT_EQ(sprites().PersonIndex("Cid"), 0);
    EXPECT_EQ(sprites().Cache().CountOf("p.rss"), 2);

    // LeaveMap runs after the persons are gone: a person made there would
    // outlive its map, so none is made.
    bool madeInLeaveMap = true;
    host.actions["map:LeaveMap"] = [&] {
        madeInLeaveMap = engine.CreatePerson("Eve", "p.rss", 0, 0, 0);
    };
    host.exitRequested = false;
    Enter(OpenMap(4, 4), "other.rmp");
    EXPECT_FALSE(madeInLeaveMap);
    EXPECT_EQ(sprites().PersonCount(), 0);
    EXPECT_EQ(sprites().Cache().CountOf("p.rss"), 0);
    EXPECT_TRUE(sprites().IsCommandQueueEmpty("Cid")); // no such person any more
}

TEST_F(PersonControl, PlacesDirectionsAndVisibility) {
    EXPECT_TRUE(sprites().SetPersonPosition("Ann", 70, 80, 1));
    EXPECT_EQ(sprites().Persons()[0].entity->X(), 70);
    EXPECT_EQ(sprites().Persons()[0].entity->Layer(), 1);
    // Off the map, on a layer it lacks, or nobody: nothing changes.
    EXPECT_FALSE(sprites().SetPersonPosition("Ann", 160, 80, 1));
    EXPECT_FALSE(sprites().SetPersonPosition("Ann", -1, 80, 1));
    EXPECT_FALSE(sprites().SetPersonPosition("Ann", 10, 10, 2));
    EXPECT_FALSE(sprites().SetPersonPosition("Nobody", 10, 10, 0));
    EXPECT_EQ(sprites().Persons()[0].entity->X(), 70);
    // The map's entity is the person's position, as for walking.
    EXPECT_EQ(engine.GetMap().Entity(0).X(), 70);

    EXPECT_TRUE(sprites().SetPersonDirection("Ann", 7));
    EXPECT_FALSE(sprites().SetPersonDirection("Ann", 8));
    EXPECT_FALSE(sprites().SetPersonDirection("Ann", -1));
    EXPECT_EQ(sprites().Persons()[0].direction, 7);

    EXPECT_TRUE(sprites().SetPersonVisible("Ann", false));
    EXPECT_FALSE(sprites().Persons()[0].visible);
}

// Tiles of the person's layer and obstructive doodads block it; other
// persons and the leader only when asked for. A person never blocks itself.
TEST_F(PersonControl, WhetherAPlaceIsFreeForAPerson) {
    struct Case {
        int x, y;
        bool persons;
        bool blocked;
    };
    WriteSpriteset(host, "hero.rss", Square);
    sprites().AddPartyCharacter("hero.rss");
    engine.SetPartyPosition(130, 20, 0);
    ASSERT_TRUE(engine.CreatePerson("Cid", "p.rss", 20, 60, 0));
    const Case cases[] = {
        {20, 20, true, false},  // where Ann stands: not blocked by herself
        {75, 20, false, false}, // the box reaches 79, before the wall at 80
        {76, 20, false, true},  // the wall's first column
        {40, 113, false, true}, // the doodad's box reaches up to 117
        {40, 112, false, false}, {20, 53, false, false}, // Cid's box, not asked for
        {20, 53, true, true},                            // Cid's box reaches up to 57
        {20, 52, true, false},   {123, 20, true, true},  // the leader
        {123, 20, false, false},
    };
    // Ann stands on layer 0; on layer 1 the wall and the others are not there.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(sprites().IsPersonObstructed("Ann", c.x, c.y, c.persons), c.blocked);
    }
    sprites().SetPersonPosition("Ann", 20, 20, 1);
    EXPECT_FALSE(sprites().IsPersonObstructed("Ann", 76, 20, true));
    EXPECT_TRUE(sprites().IsPersonObstructed("Ann", 40, 113, true)); // doodads: every layer
    EXPECT_FALSE(sprites().IsPersonObstructed("Nobody", 76, 20, true));
    // Walking by command goes through walls all the same.
    sprites().SetPersonPosition("Ann", 76, 20, 0);
    sprites().QueueCommand("Ann", CommandWalkEast, false);
    sprites().UpdatePersons();
    EXPECT_EQ(sprites().Persons()[0].entity->X(), 77);
}
