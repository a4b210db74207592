// Who the party talks to: the nearest person with a talk function (or talk
// doodad) whose base lies just in front of the leader's base, across the
// base's whole width, wherever the pixels put them.
#include "MapEngineFixture.h"

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

using fixture::MapPlan;

namespace {

// The demo's people: an 8 × 6 base at the feet of a 16 × 24 frame.
constexpr SpritesetBase Feet{4, 18, 12, 24};

struct Someone {
    int dx, dy; // from the leader
    const char* name;
    bool doodad = false;
};

} // namespace

class Talk : public MapEngineTest {
protected:
    // The leader at (94, 94), near a corner of its tile, facing `direction`, the others placed
    // around it; the name of the one it would talk to, "" for nobody.
    std::string TalkerFor(int direction, const std::vector<Someone>& others) {
        MapPlan plan = OpenMap(12, 12, 94, 94);
        plan.startDirection = static_cast<uint8_t>(direction);
        for (const Someone& one : others) {
            if (one.doodad)
                plan.AddDoodad(94 + one.dx, 94 + one.dy, 0, "feet.rss", one.name, false, 0);
            else
                plan.AddPerson(94 + one.dx, 94 + one.dy, 0, one.name, "feet.rss", 0, one.name);
        }
        Enter(plan);
        MapSprites::Talker talker;
        if (!engine.Sprites().FindTalker(talker))
            return "";
        return talker.person ? talker.person->entity->Name()
                             : engine.Sprites().Doodads()[talker.doodad].entity->Function();
    }

    void SetUp() override {
        WriteSpriteset(host, "feet.rss", Feet, 8, 1, 3, 16, 24);
        engine.Sprites().AddPartyCharacter("feet.rss");
    }
};

TEST_F(Talk, FindsTheNearestBaseJustInFrontAcrossTheLeadersWidth) {
    struct Case {
        const char* what;
        int direction;
        std::vector<Someone> others;
        std::string expected;
    };
    const Case cases[] = {
        {"the next tile east", 2, {{16, 0, "east"}}, "east"},
        {"the next tile north", 0, {{0, -16, "north"}}, "north"},
        // Off the cell grid: the old probe of one cell missed these.
        {"east, half a tile lower", 2, {{16, 5, "low"}}, "low"},
        {"north, at the edge of the leader's width", 0, {{7, -14, "edge"}}, "edge"},
        {"east, two tiles on the grid but close", 2, {{18, 0, "close"}}, "close"},
        {"south, bases touching", 4, {{0, 6, "touching"}}, "touching"},
        // Nobody in front.
        {"a tile further on", 2, {{32, 0, "far"}}, ""},
        {"beside, not in front", 2, {{0, 16, "beside"}}, ""},
        {"east, but past the leader's width", 2, {{16, 12, "past"}}, ""},
        {"behind", 6, {{16, 0, "behind"}}, ""},
        // The nearer of two wins whatever the map's order.
        {"two in front", 2, {{20, 0, "second"}, {10, 2, "first"}}, "first"},
        {"a talk doodad in front", 0, {{0, -16, "Sign", true}}, "Sign"},
        {"a doodad nearer than a person",
         0,
         {{0, -18, "far person"}, {1, -10, "Sign", true}},
         "Sign"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TalkerFor(c.direction, c.others), c.expected) << c.what;
}
