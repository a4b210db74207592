// The party's movement and obstruction, persons and their commands,
// doodads and the spriteset cache.
#include "MapEngineFixture.h"

#include <cstdlib>

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

using fixture::MapPlan;

namespace {

// A one-pixel footprint, so obstruction is tested at the position itself.
constexpr SpritesetBase PointBase{0, 0, 0, 0};

} // namespace

// Tests here drive MovePartyByKeys directly, so one Press is one step of the party and positions
// can be worked out pixel by pixel.
class Movement : public MapEngineTest {
protected:
    // Map 10 × 10 with wall cells, leader with a one-pixel footprint at (x, y).
    void Start(const std::vector<std::pair<int, int>>& walls, int x, int y) {
        MapPlan plan = OpenMap(10, 10);
        // Cells are stored row by row, ten to a row, so the wall (5, 4) is cell 45. Each cell
        // covers 16 × 16 pixels: column 5 is x 80 to 95.
        for (auto [column, row] : walls)
            plan.layers[0].cells[static_cast<size_t>(row * 10 + column)] = 1;
        // The order matters: the spriteset file must exist before the member that loads it is
        // added, and PlaceLeader must follow Enter, because entering the map puts the party at the
        // map's start, here (0, 0).
        WriteSpriteset(host, "hero.rss", PointBase);
        engine.Sprites().AddPartyCharacter("hero.rss");
        Enter(plan);
        PlaceLeader(engine, x, y);
    }
    // The given set replaces the keys held before, so nothing stays down from an earlier Press.
    void Press(std::set<int> keys) {
        host.keys = std::move(keys);
        engine.Sprites().MovePartyByKeys();
    }
};

// The wall (5, 5) covers 80 to 95 both ways. A step east from (79, 80) would end on (80, 80),
// which is blocked, while (80, 79) is free. From (79, 95) the free neighbour is (80, 96) instead.
// With rows 4 to 6 walled, (80, 79), (80, 80) and (80, 81) are all blocked and the party stays.
TEST_F(Movement, SlidesNorthThenSouthThenIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> walls;
        int x, y;
        int expectX, expectY;
    } cases[] = {
        {"slides north past the corner", {{5, 5}}, 79, 80, 80, 79},
        {"slides south when north is blocked", {{5, 5}}, 79, 95, 80, 96},
        {"refused when both are blocked", {{5, 4}, {5, 5}, {5, 6}}, 79, 80, 79, 80},
        {"free step", {}, 79, 80, 80, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start adds hero.rss again for each case; without this the party would grow by one member
        // per case.
        engine.Sprites().ClearParty();
        Start(c.walls, c.x, c.y);
        // South is set beforehand so that the east direction checked below can only come from the
        // key press.
        SetPartyPlace(engine, &TrailEntry::direction, 4);
        Press({input::key::Right});
        EXPECT_EQ(engine.Sprites().PartyX(), c.expectX);
        EXPECT_EQ(engine.Sprites().PartyY(), c.expectY);
        EXPECT_EQ(engine.Sprites().PartyDirection(), 2); // faces east even when refused
        EXPECT_EQ(engine.Sprites().Party()[0].direction, 2);
    }
}

// A blocked vertical step slides sideways, as a blocked horizontal one slides up or down. In the
// diagonal part (80, 80) is blocked while both (80, 79) and (79, 80) are free, so the result also
// shows that the horizontal part is preferred. The party still faces southeast, the way the keys
// point, not the way it moved.
TEST_F(Movement, VerticalAndDiagonalStepsAgainstWalls) {
    Start({{5, 5}}, 80, 79);
    Press({input::key::Down}); // (80, 80) blocked; (79, 80) is free
    EXPECT_EQ(engine.Sprites().PartyX(), 79);
    EXPECT_EQ(engine.Sprites().PartyY(), 80);
    // Diagonal into the wall's corner: only the horizontal part is made when
    // it is free.
    PlaceLeader(engine, 79, 79);
    Press({input::key::Right, input::key::Down});
    EXPECT_EQ(engine.Sprites().PartyX(), 80);
    EXPECT_EQ(engine.Sprites().PartyY(), 79);
    EXPECT_EQ(engine.Sprites().PartyDirection(), 3);
}

// Left and right add up to no movement, which must leave the direction alone as well as the
// position. With Up added, only the vertical part remains: one pixel north, facing 0.
TEST_F(Movement, OppositeKeysCancel) {
    Start({}, 50, 50);
    SetPartyPlace(engine, &TrailEntry::direction, 5);
    Press({input::key::Left, input::key::Right});
    EXPECT_EQ(engine.Sprites().PartyX(), 50);
    EXPECT_EQ(engine.Sprites().PartyDirection(), 5);
    Press({input::key::Left, input::key::Right, input::key::Up});
    EXPECT_EQ(engine.Sprites().PartyX(), 50);
    EXPECT_EQ(engine.Sprites().PartyY(), 49);
    EXPECT_EQ(engine.Sprites().PartyDirection(), 0);
}

TEST_F(Movement, ColumnAndRowZeroBlockAndPointsOffTheLayerDoNot) {
    Start({{0, 0}, {9, 9}}, 20, 5);
    Press({input::key::Left}); // (19, 5) free
    PlaceLeader(engine, 16, 5);
    Press({input::key::Left}); // (15, 5) is in cell (0, 0): slides north? (15, 4) is blocked too
    EXPECT_EQ(engine.Sprites().PartyX(), 16);
    // Points off the layer are free and read nothing outside it.
    const SpritesetImages* hero = engine.Sprites().Party()[0].spriteset;
    // Cell (0, 0) is a wall, and in C++ -1 / 16 is 0, so x = -1 would seem to lie in that wall if
    // the range were tested only after the division.
    EXPECT_FALSE(engine.Sprites().IsObstructed(hero, -1, 5, 0));
    EXPECT_FALSE(engine.Sprites().IsObstructed(hero, 5, -16, 0));
    // Column 10 of row 9 would be index 100, one past the end of the 100 cells. The pixel (159,
    // 159) below is the last one on the layer and belongs to the wall (9, 9).
    EXPECT_FALSE(engine.Sprites().IsObstructed(hero, 160, 150, 0));
    EXPECT_TRUE(engine.Sprites().IsObstructed(hero, 159, 159, 0));
    EXPECT_FALSE(engine.Sprites().IsObstructed(hero, 159, 159, 1)); // no such layer
    EXPECT_FALSE(engine.Sprites().IsObstructed(nullptr, 5, 5, 0));  // no leader
}

// The base's corners are given in reverse order, so this also checks that they are sorted before
// the size and centre are taken.
TEST_F(Movement, FootprintIsTheBaseRectangleAroundThePosition) {
    MapPlan plan = OpenMap(10, 10);
    plan.layers[0].cells[5 * 10 + 5] = 1;                           // pixels 80..95
    WriteSpriteset(host, "wide.rss", SpritesetBase{10, 20, 2, 16}); // 9 × 5, centre (6, 18)
    engine.Sprites().AddPartyCharacter("wide.rss");
    Enter(plan);
    const SpritesetImages* wide = engine.Sprites().Party()[0].spriteset;
    // Columns x - 4 .. x + 4, rows y - 2 .. y + 2.
    EXPECT_TRUE(engine.Sprites().IsObstructed(wide, 76, 78, 0));
    // At x 75 the rightmost column is 79, one short of the wall; at y 77 the bottom row is 79.
    EXPECT_FALSE(engine.Sprites().IsObstructed(wide, 75, 78, 0));
    EXPECT_FALSE(engine.Sprites().IsObstructed(wide, 76, 77, 0));
    // On the far side the left column 99 - 4 and the top row 97 - 2 both meet the wall's last
    // pixel, 95. One pixel further right the left column is 96 and free.
    EXPECT_TRUE(engine.Sprites().IsObstructed(wide, 99, 97, 0));
    EXPECT_FALSE(engine.Sprites().IsObstructed(wide, 100, 97, 0));
}

// The answer for any base, small or far larger than the map, is the one
// sample point by sample point gives.
TEST_F(Movement, LargeBasesGiveThePointByPointAnswer) {
    MapPlan plan = OpenMap(10, 6);
    plan.tileset.TileAt(2).SetObstructed(7, 3, true); // one blocking pixel
    // A fixed seed repeats the same layout from run to run with the same C library. The cells mix
    // free tiles, full walls, the tile with a single blocking pixel, and number 50, which the
    // tileset of three lacks.
    std::srand(7);
    for (auto& cell : plan.layers[0].cells)
        cell = std::rand() % 9 == 0 ? 1 : std::rand() % 5 == 0 ? 2 : std::rand() % 7 == 0 ? 50 : 0;
    WriteSpriteset(host, "rock.rss", SpritesetBase{0, 0, 6, 4});
    plan.AddDoodad(300, 40, 0, "rock.rss", "", true, 0); // box 297..303 × 38..42, past the layer
    const Tileset tiles = plan.tileset;
    const auto cells = plan.layers[0].cells;
    // This is the plain rule the engine's answer is compared with. The doodad comes first because
    // its box lies outside the 160 × 96 layer and blocks there too; the range test must precede
    // the divisions, which round negative values towards zero.
    auto pointBlocks = [&](long long px, long long py) {
        if (px >= 297 && px <= 303 && py >= 38 && py <= 42)
            return true;
        if (px < 0 || py < 0 || px >= 160 || py >= 96)
            return false;
        int tile = static_cast<int>(cells[static_cast<size_t>(py / 16 * 10 + px / 16)]);
        return tile < 3 && tiles.TileAt(tile).IsObstructed(px % 16, py % 16);
    };
    // The bases run from a single pixel to 501 × 2 and 2 × 701, wider and taller than the whole
    // map; the second has its x corners reversed.
    for (const SpritesetBase& base :
         {SpritesetBase{0, 0, 0, 0}, SpritesetBase{3, 1, 0, 9}, SpritesetBase{0, 0, 17, 2},
          SpritesetBase{0, 0, 40, 33}, SpritesetBase{0, 0, 500, 1}, SpritesetBase{0, 0, 1, 700}}) {
        WriteSpriteset(host, "b.rss", base);
        // Clearing the party gives up the last use of b.rss in the cache, so the next
        // AddPartyCharacter reads the base just written rather than the one of the previous round.
        engine.Sprites().ClearParty();
        engine.Sprites().AddPartyCharacter("b.rss");
        Enter(plan);
        const SpritesetImages* leader = engine.Sprites().Party()[0].spriteset;
        int left = std::min(base.x1, base.x2), right = std::max(base.x1, base.x2);
        int top = std::min(base.y1, base.y2), bottom = std::max(base.y1, base.y2);
        // Integer division puts the centre of an even width left of the middle: a base from 0 to
        // 17 has centre 8 and reaches 8 pixels left but 9 right of the position. The expected
        // answer must round in the same way as the engine.
        int cx = (left + right) / 2, cy = (top + bottom) / 2;
        // Positions start off the map and go on past the doodad at x 300, since a large base can
        // reach a wall from outside. Steps of 3 and 5 give 60 × 80 positions for each base.
        for (int y = -40; y < 140; y += 3) {
            for (int x = -40; x < 360; x += 5) {
                bool expected = false;
                for (int i = left; i <= right && !expected; ++i)
                    for (int j = top; j <= bottom && !expected; ++j)
                        expected = pointBlocks(x + i - cx, y + j - cy);
                // A fatal check ends the test at the first mismatch instead of reporting thousands
                // of positions.
                ASSERT_EQ(engine.Sprites().IsObstructed(leader, x, y, 0), expected)
                    << "base " << base.x1 << "," << base.y1 << "," << base.x2 << "," << base.y2
                    << " at " << x << "," << y;
            }
        }
    }
}

// Cell 5 is column 1 of row 1, pixels 16 to 31, so (20, 20) lies inside it. Its tile number 77
// must not be looked up in a tileset of three.
TEST_F(Movement, TilesOutsideTheTilesetBlockNothing) {
    MapPlan plan = OpenMap(4, 4);
    plan.layers[0].cells[5] = 77;
    WriteSpriteset(host, "hero.rss", PointBase);
    engine.Sprites().AddPartyCharacter("hero.rss");
    Enter(plan);
    EXPECT_FALSE(engine.Sprites().IsObstructed(engine.Sprites().Party()[0].spriteset, 20, 20, 0));
}

// Without a leader there is no spriteset and so no footprint to test. Ten steps from x 20 pass
// straight into the wall cell, which covers x 0 to 15.
TEST_F(Movement, EmptyPartyWalksThroughWalls) {
    MapPlan plan = OpenMap(10, 10);
    plan.layers[0].cells[0] = 1;
    Enter(plan);
    PlaceLeader(engine, 20, 5);
    for (int i = 0; i < 10; ++i)
        Press({input::key::Left});
    EXPECT_EQ(engine.Sprites().PartyX(), 10);
}

// The trail keeps 16 entries per member, 48 for three, and each follower stands where the leader
// was 16 moves before the member ahead. After 40 moves that is move 24 for the second and move 8
// for the third. Entry 0 of the recorded list is the start, so entry n is the place after n moves.
TEST_F(Movement, PartyOfThreeFollowsTheTrail) {
    WriteSpriteset(host, "a.rss", PointBase, 8, 2, 1);
    WriteSpriteset(host, "b.rss", PointBase);
    engine.Sprites().AddPartyCharacter("a.rss");
    engine.Sprites().AddPartyCharacter("b.rss");
    engine.Sprites().AddPartyCharacter("a.rss");
    Enter(OpenMap(20, 20, 100, 100));
    ASSERT_EQ(engine.Sprites().Trail().size(), 48u);
    std::vector<std::pair<int, int>> leader{{100, 100}};
    for (int move = 1; move <= 40; ++move) {
        // Every third move goes down, so neighbouring places on the path always differ. After 24
        // moves the leader was at (116, 108), after 8 at (106, 102).
        Press(move % 3 == 0 ? std::set<int>{input::key::Down} : std::set<int>{input::key::Right});
        leader.emplace_back(engine.Sprites().PartyX(), engine.Sprites().PartyY());
    }
    const auto& party = engine.Sprites().Party();
    EXPECT_EQ(party[0].x, leader[40].first);
    EXPECT_EQ(party[1].x, leader[24].first);
    EXPECT_EQ(party[1].y, leader[24].second);
    EXPECT_EQ(party[2].x, leader[8].first);
    EXPECT_EQ(party[2].y, leader[8].second);
    EXPECT_EQ(party[2].direction, 2); // the 8th move went east
    // Frame animation: delay 1 gives a new frame every other move.
    EXPECT_EQ(party[0].frame, (40 / 2) % 2);
}

TEST_F(Movement, NewMemberStartsAtThePartyPosition) {
    WriteSpriteset(host, "a.rss", PointBase);
    engine.Sprites().AddPartyCharacter("a.rss");
    Enter(OpenMap(20, 20, 50, 50));
    for (int i = 0; i < 5; ++i)
        Press({input::key::Right});
    engine.Sprites().AddPartyCharacter("a.rss");
    // The new member copies the party's present place, not the map's start.
    EXPECT_EQ(engine.Sprites().Party()[1].x, 55);
    Press({input::key::Right});
    // From the next move on it stands at the end of the leader's trail,
    // where the leader stood 16 moves before (the start, at x 50).
    EXPECT_EQ(engine.Sprites().Party()[1].x, 50);
    // Two members with the same file share one cache entry, counted once for each.
    EXPECT_EQ(engine.Sprites().Cache().CountOf("a.rss"), 2);
}

// A failed load reports through the host and adds nobody; no half-made member is left for later
// moves to use.
TEST_F(Movement, MissingPartySpritesetLeavesThePartyUnchanged) {
    engine.Sprites().AddPartyCharacter("nobody.rss");
    EXPECT_TRUE(engine.Sprites().Party().empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Error: Could not load 'nobody.rss'");
}

// Ann keeps the plan's default mode, in which a finished command leaves the queue; Ben repeats, so
// his go back to its end. Both use the same spriteset file.
class Persons : public MapEngineTest {
protected:
    void SetUp() override {
        MapPlan plan = OpenMap(20, 20);
        plan.AddPerson(100, 100, 0, "Ann", "ann.rss");
        plan.AddPerson(50, 50, 0, "Ben", "ann.rss", MovementRepeated);
        WriteSpriteset(host, "ann.rss", PointBase);
        Enter(plan);
        // The accessors below index without a check, so a map that failed to load its persons must
        // stop the test here.
        ASSERT_EQ(engine.Sprites().Persons().size(), 2u);
    }
    const Person& ann() { return engine.Sprites().Persons()[0]; }
    const Person& ben() { return engine.Sprites().Persons()[1]; }
};

// An update runs commands up to and including the first one that is not immediate: here the turn
// west and one walk, from x 100 to 99. The second walk waits for the next update, and the turn is
// not counted as a step.
TEST_F(Persons, ImmediateCommandsRunInTheSameUpdate) {
    EXPECT_EQ(ann().direction, 4);
    engine.Sprites().QueueCommand("Ann", CommandFaceNorth + 6, true);
    engine.Sprites().QueueCommand("Ann", CommandWalkWest, false);
    engine.Sprites().QueueCommand("Ann", CommandWalkWest, false);
    engine.Sprites().UpdatePersons();
    EXPECT_EQ(ann().direction, 6);
    EXPECT_EQ(ann().entity->X(), 99);
    EXPECT_EQ(ann().queue.size(), 1u);
    EXPECT_EQ(ann().steps, 1);
}

TEST_F(Persons, RepeatedQueueWalksBackAndForth) {
    for (int i = 0; i < 16; ++i)
        engine.Sprites().QueueCommand("Ben", CommandWalkEast, false);
    for (int i = 0; i < 16; ++i)
        engine.Sprites().QueueCommand("Ben", CommandWalkWest, false);
    for (int update = 1; update <= 100; ++update) {
        engine.Sprites().UpdatePersons();
        int phase = update % 32;
        // The 32 commands form one round: 16 steps out to x 66, then 16 back to 50. Update 17, for
        // example, has phase 17 and expects 50 + 15 = 65.
        int expected = 50 + (phase <= 16 ? phase : 32 - phase);
        ASSERT_EQ(ben().entity->X(), expected) << "update " << update;
    }
    EXPECT_EQ(ben().queue.size(), 32u);
    EXPECT_EQ(ben().steps, 100);
}

// Each finished command returns to the queue, so immediate commands alone would keep an update
// going for ever without a limit. One round per update moves Ben three pixels: 50, 53, 56.
TEST_F(Persons, RepeatedQueueOfImmediateCommandsGoesRoundOncePerUpdate) {
    for (int i = 0; i < 3; ++i)
        engine.Sprites().QueueCommand("Ben", CommandWalkSouth, true);
    engine.Sprites().UpdatePersons();
    EXPECT_EQ(ben().entity->Y(), 53);
    EXPECT_EQ(ben().queue.size(), 3u);
    engine.Sprites().UpdatePersons();
    EXPECT_EQ(ben().entity->Y(), 56);
}

TEST_F(Persons, RandomMovementQueuesATurnAWalkAndAWait) {
    std::srand(12345);
    engine.Sprites().SetPersonMode("Ann", MovementRandom);
    engine.Sprites().UpdatePersons(); // fills the queue, moves nothing
    EXPECT_EQ(ann().entity->X(), 100);
    EXPECT_EQ(ann().entity->Y(), 100);
    ASSERT_EQ(ann().queue.size(), 1u + 16u + 60u);
    // The direction is read from the queued command, because the number rand gives for a seed
    // differs between C libraries. Only the four straight directions are allowed.
    QueuedCommand face = ann().queue.front();
    EXPECT_TRUE(face.immediate);
    int direction = face.command - CommandFaceNorth;
    EXPECT_TRUE(direction == 0 || direction == 2 || direction == 4 || direction == 6);
    EXPECT_EQ(ann().queue[1].command, CommandWalkNorth + direction);
    EXPECT_FALSE(ann().queue[1].immediate);
    EXPECT_EQ(ann().queue.back().command, CommandWait);
    // The first of these updates runs the immediate turn together with the first walk, so 16
    // updates use up 17 commands and leave just the 60 waits.
    for (int update = 0; update < 16; ++update)
        engine.Sprites().UpdatePersons();
    EXPECT_EQ(ann().direction, direction);
    int dx = direction == 2 ? 1 : direction == 6 ? -1 : 0;
    int dy = direction == 4 ? 1 : direction == 0 ? -1 : 0;
    EXPECT_EQ(ann().entity->X(), 100 + 16 * dx);
    EXPECT_EQ(ann().entity->Y(), 100 + 16 * dy);
    EXPECT_EQ(ann().steps, 16);
    EXPECT_EQ(ann().queue.size(), 60u);
}

// Eleven commands take eleven updates, one each, as none is immediate. A diagonal walk moves both
// coordinates by one but counts as a single step, so eight of them give (108, 108) and 8 steps.
TEST_F(Persons, StepsCountMovesNotTurns) {
    for (int i = 0; i < 8; ++i)
        engine.Sprites().QueueCommand("Ann", CommandWalkSoutheast, false);
    engine.Sprites().QueueCommand("Ann", CommandFaceNorth + 1, false);
    engine.Sprites().QueueCommand("Ann", CommandWait, false);
    engine.Sprites().QueueCommand("Ann", 99, false); // unknown commands do nothing
    for (int update = 0; update < 11; ++update)
        engine.Sprites().UpdatePersons();
    EXPECT_EQ(ann().steps, 8);
    EXPECT_EQ(ann().entity->X(), 108);
    EXPECT_EQ(ann().entity->Y(), 108);
    EXPECT_EQ(ann().direction, 1);
}

TEST_F(Persons, ModeClearAndUnknownNames) {
    engine.Sprites().QueueCommand("Ann", CommandWalkEast, false);
    engine.Sprites().QueueCommand("Ann", CommandWalkEast, false);
    // Changing the mode drops what was queued, so old commands are not carried into the new mode.
    engine.Sprites().SetPersonMode("Ann", MovementRepeated);
    EXPECT_TRUE(ann().queue.empty());
    EXPECT_EQ(ann().mode, MovementRepeated);
    engine.Sprites().QueueCommand("Ann", CommandWalkEast, false);
    engine.Sprites().ClearCommandQueue("Ann");
    EXPECT_TRUE(ann().queue.empty());
    // The queue is empty at this point, so a command that reached Ann by the wrong name would
    // show. An unknown name is ignored without a message.
    engine.Sprites().QueueCommand("ann", CommandWalkEast, false); // names are case-exact
    engine.Sprites().QueueCommand("Nobody", CommandWalkEast, false);
    EXPECT_TRUE(ann().queue.empty());
    EXPECT_TRUE(host.messages.empty());
}

// Each person and each party member holds one use of the shared entry. Unloading the map gives
// back the two of its persons, while the party's use outlives the map; the entry goes when the
// last use does.
TEST_F(Persons, SharedSpritesetIsCountedAndReleasedWithTheMap) {
    EXPECT_EQ(engine.Sprites().Cache().EntryCount(), 1);
    EXPECT_EQ(engine.Sprites().Cache().CountOf("ann.rss"), 2);
    engine.Sprites().AddPartyCharacter("ann.rss");
    EXPECT_EQ(engine.Sprites().Cache().CountOf("ann.rss"), 3);
    engine.ChangeMap("");
    EXPECT_TRUE(engine.Sprites().Persons().empty());
    EXPECT_EQ(engine.Sprites().Cache().CountOf("ann.rss"), 1);
    engine.Sprites().ClearParty();
    EXPECT_EQ(engine.Sprites().Cache().EntryCount(), 0);
}

// One missing spriteset discards all persons of the map, including the one whose file loaded. That
// person's use is given back, so the count of 1 is the doodad's alone; doodads are loaded
// regardless.
TEST_F(MapEngineTest, MissingPersonSpritesetLeavesNoPersons) {
    MapPlan plan = OpenMap(5, 5);
    WriteSpriteset(host, "ok.rss", PointBase);
    plan.AddPerson(1, 1, 0, "A", "ok.rss");
    plan.AddPerson(1, 1, 0, "B", "missing.rss");
    plan.AddDoodad(1, 1, 0, "ok.rss", "F", false, 0);
    host.Write("maps/test.rmp", plan.Build());
    engine.ChangeMap("test.rmp");
    EXPECT_TRUE(engine.Sprites().Persons().empty());
    EXPECT_EQ(engine.Sprites().Doodads().size(), 1u);
    EXPECT_EQ(engine.Sprites().Cache().CountOf("ok.rss"), 1);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages[0], "Error: Cannot load spriteset 'missing.rss'");
}

// The barrel's box covers x 116 to 124 and y 97 to 103. The party starts 20 pixels west of its
// centre on the same row, so tests can move x alone to approach it.
class Doodads : public MapEngineTest {
protected:
    void SetUp() override {
        MapPlan plan = OpenMap(20, 20, 100, 100);
        // Barrel base 8 × 6: hit box ±4 by ±3 around (120, 100).
        WriteSpriteset(host, "barrel.rss", SpritesetBase{0, 0, 8, 6});
        WriteSpriteset(host, "hero.rss", SpritesetBase{0, 0, 4, 4}); // touch ring ±4
        plan.AddDoodad(120, 100, 0, "barrel.rss", "OnBarrel", true, 1);
        plan.AddDoodad(40, 40, 1, "barrel.rss", "OnFar", false, 1);
        plan.script = "doodads.js";
        host.mapScripts.insert("scripts/doodads.js");
        engine.Sprites().AddPartyCharacter("hero.rss");
        Enter(plan);
    }
};

TEST_F(Doodads, ObstructiveDoodadsBlockOnEveryLayer) {
    const SpritesetImages* hero = engine.Sprites().Party()[0].spriteset;
    // Hero footprint ±2 around the position.
    EXPECT_TRUE(engine.Sprites().IsObstructed(hero, 114, 100, 0));
    // At x 114 the hero's right column is 116, the first of the box; at 113 it is 115. From below,
    // y 105 still puts the top row on 103, and 106 clears it.
    EXPECT_FALSE(engine.Sprites().IsObstructed(hero, 113, 100, 0));
    // The map has a single layer, so on layer 3 only the doodad can block.
    EXPECT_TRUE(engine.Sprites().IsObstructed(hero, 114, 100, 3));
    EXPECT_TRUE(engine.Sprites().IsObstructed(hero, 120, 105, 0));
    EXPECT_FALSE(engine.Sprites().IsObstructed(hero, 120, 106, 0));
    EXPECT_FALSE(engine.Sprites().IsObstructed(hero, 40, 40, 1)); // not obstructive
}

TEST_F(Doodads, TouchRunsTheFunctionWithTheDoodadCurrent) {
    host.actions["map:OnBarrel"] = [&] {
        engine.Sprites().SetDoodadFrame(3);
        engine.Sprites().SetDoodadObstructive(false);
    };
    SetPartyPlace(engine, &TrailEntry::x, 111); // ring point x + 4 = 115 is not in 116..124
    engine.Sprites().CheckDoodadTouch();
    EXPECT_EQ(host.CallCount("map:OnBarrel"), 0);
    SetPartyPlace(engine, &TrailEntry::x, 112);
    engine.Sprites().CheckDoodadTouch();
    // The first call has already made the barrel unobstructive, yet it is touched again: touching
    // does not depend on blocking.
    engine.Sprites().CheckDoodadTouch();
    EXPECT_EQ(host.CallCount("map:OnBarrel"), 2); // every update while touched
    EXPECT_EQ(engine.Sprites().Doodads()[0].frame, 3);
    EXPECT_FALSE(engine.Sprites().Doodads()[0].entity->IsObstructive());
    // Outside a doodad's function nothing is current.
    engine.Sprites().SetDoodadFrame(9);
    EXPECT_EQ(engine.Sprites().Doodads()[0].frame, 3);
    EXPECT_EQ(engine.Sprites().Doodads()[1].frame, 0);
}

// With no leader's base to measure, the touch points lie one pixel from the position: 115 + 1
// reaches the box at 116, 114 + 1 does not. The count stays at 1 after the second check.
TEST_F(Doodads, EmptyPartyTouchesWithinOnePixel) {
    engine.Sprites().ClearParty();
    PlaceLeader(engine, 115, 100);
    engine.Sprites().CheckDoodadTouch();
    EXPECT_EQ(host.CallCount("map:OnBarrel"), 1);
    SetPartyPlace(engine, &TrailEntry::x, 114);
    engine.Sprites().CheckDoodadTouch();
    EXPECT_EQ(host.CallCount("map:OnBarrel"), 1);
}

// East is direction 2. The first spriteset has that direction but no frames in it, the second has
// only directions 0 and 1. The party must still move, with the frame left at 0 rather than counted
// on through an empty list.
TEST_F(Movement, DirectionsWithoutFramesAnimateNothing) {
    WriteSpriteset(host, "empty.rss", PointBase, 8, 0); // eight directions, no frames
    WriteSpriteset(host, "short.rss", PointBase, 2, 1); // only north and northeast
    engine.Sprites().AddPartyCharacter("empty.rss");
    engine.Sprites().AddPartyCharacter("short.rss");
    Enter(OpenMap(10, 10, 50, 50));
    for (int i = 0; i < 5; ++i)
        Press({input::key::Right});
    EXPECT_EQ(engine.Sprites().PartyX(), 55);
    EXPECT_EQ(engine.Sprites().Party()[0].frame, 0);
    EXPECT_EQ(engine.Sprites().Party()[1].frame, 0);
    EXPECT_EQ(engine.Sprites().Party()[0].spriteset->FrameImage(2, 3), nullptr);
    // Members without an image are still listed as sprites, so drawing has to cope with a null
    // frame; the last call checks that it gets through.
    EXPECT_EQ(engine.View().SpritesOnLayer(0).size(), 2u);
    engine.View().RenderFrame();
}
