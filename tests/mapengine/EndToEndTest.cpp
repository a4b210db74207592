// Whole games played through the real engine program with the headless
// driver and the virtual clock; captured frames are compared pixel by pixel
// with pictures drawn here. The games' scripts are tests/games/map-*; their
// maps and spritesets are made here, beside the pictures they must give.
#include "EndToEndFixture.h"

using namespace talvex;
using namespace talvex::test;

using fixture::MapPlan;

namespace {

// The 20 × 15 checkerboard map of the walk test, cell (0, 0) made green by
// the map script.
Picture Checkerboard() {
    Picture picture;
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 20; ++column)
            picture.Fill(column * 16, row * 16, 16, 16,
                         (column + row) % 2 == 0 && (column || row) ? Blue : Green);
    return picture;
}

} // namespace

TEST_F(EndToEnd, PersonsWalkHooksRunAndTheMapScriptEdits) {
    UseGame("map-walk");
    MapPlan plan;
    plan.AddLayer(20, 15);
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 20; ++column)
            plan.layers[0].cells[row * 20 + column] = (column + row) % 2;
    plan.startX = 160;
    plan.startY = 120;
    plan.script = "walk.js";
    plan.tileset = TwoColours();
    plan.AddPerson(40, 200, 0, "walker", "red.rss", 2);
    WriteMap("walk.rmp", plan);
    WriteSquare(tree_.Path(Game("spritesets/hero.rss")), White);
    WriteSquare(tree_.Path(Game("spritesets/red.rss")), Red);

    EngineRun run = Play();
    EXPECT_EQ(run.status, 0) << run.errors;
    // One frame per update: the 20th update ends the game after the 20th
    // frame, which shows the map after 19 updates.
    ASSERT_EQ(FrameCount(), 20);
    for (int frame : {1, 10, 17, 20}) {
        SCOPED_TRACE(frame);
        Picture expected = Checkerboard();
        expected.Fill(160 - 7, 120 - 7, 16, 16, White);
        // 16 pixels east, then back west.
        int updates = frame - 1;
        int walked = updates <= 16 ? updates : 32 - updates;
        expected.Fill(40 + walked - 7, 200 - 7, 16, 16, Red);
        EXPECT_EQ(Differences(frame, expected), 0);
    }
}

// The party starts on an exit: the map changes behind a fade, and in the
// new map a doodad the leader touches changes its own picture.
TEST_F(EndToEnd, ExitChangesMapsAndATouchedDoodadChangesItsFrame) {
    UseGame("map-exit");
    MapPlan first;
    first.AddLayer(20, 15, 0);
    first.startX = 40;
    first.startY = 40;
    first.tileset = TwoColours();
    first.AddExit(40, 40, 0, "second.rmp", 100);
    WriteMap("first.rmp", first);
    MapPlan second;
    second.AddLayer(20, 15, 1);
    second.startX = 100;
    second.startY = 100;
    second.script = "second.js";
    second.tileset = TwoColours();
    second.AddDoodad(112, 100, 0, "barrel.rss", "Touch", false, 1);
    WriteMap("second.rmp", second);
    WriteSquare(tree_.Path(Game("spritesets/hero.rss")), White);
    // The barrel: one direction, frame 0 black, frame 1 red.
    Spriteset barrel;
    barrel.SetFrameSize(16, 16);
    barrel.SetBase({0, 0, 15, 15});
    barrel.Directions().resize(1);
    for (RGBA color : {OpaqueBlack, Red}) {
        barrel.Directions()[0].emplace_back(16, 16, 8);
        for (int i = 0; i < 256; ++i)
            barrel.Directions()[0].back().Pixels()[i] = color;
    }
    ASSERT_TRUE(barrel.Save(tree_.Path(Game("spritesets/barrel.rss"))));

    EngineRun run = Play();
    EXPECT_EQ(run.status, 0) << run.errors;
    int frames = FrameCount();
    ASSERT_GT(frames, 5);
    Picture expected;
    expected.Fill(0, 0, 320, 240, Green);
    expected.Fill(100 - 7, 100 - 7, 16, 16, White);
    // Same screen y as the leader: drawn after it, in list order.
    expected.Fill(112 - 7, 100 - 7, 16, 16, Red);
    EXPECT_EQ(Differences(frames, expected), 0);
}
// The player walks the leader with the arrow keys until a wall stops it,
// passes a trigger on the way, presses a bound key and leaves with Escape.
TEST_F(EndToEnd, ArrowKeysWalkIntoAWallPastATriggerAndEscapeEnds) {
    UseGame("map-arrow-keys");
    MapPlan plan;
    plan.AddLayer(20, 15);
    for (int row = 0; row < 15; ++row)
        plan.layers[0].cells[row * 20 + 10] = 1;
    plan.startX = 40;
    plan.startY = 40;
    plan.script = "keys.js";
    plan.tileset = TwoColours();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            plan.tileset.TileAt(1).SetObstructed(x, y, true);
    plan.AddTrigger(88, 40, 0, "Step");
    WriteMap("keys.rmp", plan);
    WriteSquare(tree_.Path(Game("spritesets/hero.rss")), White);
    tree_.WriteFile("input.txt", "100 down RIGHT\n"
                                 "2500 up RIGHT\n"
                                 "2600 press SPACE 50\n"
                                 "2800 press ESCAPE 50\n");

    EngineRun run = Play("TALVEX_INPUT='" + tree_.Path("input.txt") + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    int frames = FrameCount();
    ASSERT_GT(frames, 150);
    Picture expected;
    expected.Fill(0, 0, 320, 240, Blue);
    expected.Fill(160, 0, 16, 240, Green);
    expected.Fill(0, 14 * 16, 16, 16, Green); // the trigger's tile
    expected.Fill(19 * 16, 0, 16, 16, Green); // the binding's tile
    // The footprint reaches 8 pixels right of the position: it stops at 151.
    expected.Fill(151 - 7, 40 - 7, 16, 16, White);
    EXPECT_EQ(Differences(frames, expected), 0);
}

// The party and person calls read and move what the map engine holds;
// the camera calls move the drawn picture. Values are logged with
// console.log and read back from standard error.
TEST_F(EndToEnd, PartyPersonAndCameraCalls) {
    UseGame("map-calls");
    // 40 × 30 blue tiles with one green marker cell, and a second layer of
    // transparent tiles.
    MapPlan plan;
    plan.AddLayer(40, 30, 0);
    plan.layers[0].cells[20 * 40 + 30] = 1;
    plan.AddLayer(40, 30, 2);
    plan.startX = 40;
    plan.startY = 56;
    plan.startDirection = 2;
    plan.tileset = TwoColours();
    plan.tileset.SetTileCount(3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            plan.tileset.TileAt(2).At(x, y) = RGBA{0, 0, 0, 0};
    plan.AddPerson(200, 40, 0, "first", "green.rss");
    plan.AddPerson(300, 100, 0, "second", "green.rss");
    WriteMap("calls.rmp", plan);
    WriteSquare(tree_.Path(Game("spritesets/hero.rss")), White);
    WriteSquare(tree_.Path(Game("spritesets/red.rss")), Red);
    WriteSquare(tree_.Path(Game("spritesets/green.rss")), Green);

    EngineRun run = Play();
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const char* line : {
             "scripts/game.js:5: 40 56 0 2\n",
             "scripts/game.js:9: -1  0 0 0\n",
             "scripts/game.js:9: 0 first 200 40 4\n",
             "scripts/game.js:9: 1 second 300 100 6\n",
             "scripts/game.js:9: 2  0 0 0\n",
             "scripts/game.js:11: layer 50 70 1\n",
             "scripts/game.js:14: kept 50 70 1\n",
         })
        EXPECT_NE(run.errors.find(line), std::string::npos) << line << "standard error:\n"
                                                            << run.errors;
    ASSERT_EQ(FrameCount(), 3);
    // The camera follows the party (clamped to the map's corner): the
    // companion stands one trail step (16 moves) west of the leader, who
    // faces east.
    Picture followed;
    followed.Fill(0, 0, 320, 240, Blue);
    followed.Fill(200 - 7, 40 - 7, 16, 16, Green);
    followed.Fill(300 - 7, 100 - 7, 16, 16, Green);
    followed.Fill(84 - 7, 60 - 7, 16, 16, Red);
    followed.Fill(100 - 7, 60 - 7, 16, 16, White);
    EXPECT_EQ(Differences(1, followed), 0);
    // A camera at (400, 300) puts map point (240, 180) at the top left.
    Picture placed;
    placed.Fill(0, 0, 320, 240, Blue);
    placed.Fill(30 * 16 - 240, 20 * 16 - 180, 16, 16, Green);
    EXPECT_EQ(Differences(2, placed), 0);
    EXPECT_EQ(Differences(3, followed), 0);
}

// Enter or Space talks to the person or talk doodad in the cell the party
// faces; the key is taken from the queue, the person turns to the party,
// a bound key keeps its binding, and a person without a talk function or
// a cell with nobody in it runs nothing.
TEST_F(EndToEnd, TalkingToPersonsAndDoodadsWithEnter) {
    UseGame("map-talk");
    MapPlan plan;
    plan.AddLayer(20, 15, 0);
    plan.startX = 88;
    plan.startY = 88;
    plan.startDirection = 6; // west, toward the elder
    plan.script = "talk.js";
    plan.tileset = TwoColours();
    plan.AddPerson(72, 88, 0, "elder", "red.rss", 0, "TalkElder");
    plan.AddPerson(104, 88, 0, "mute", "red.rss", 0, "");
    plan.AddDoodad(88, 72, 0, "red.rss", "OpenBox", false, 0);
    plan.AddDoodad(88, 104, 0, "red.rss", "Mute", false, 2);
    WriteMap("talk.rmp", plan);
    WriteSquare(tree_.Path(Game("spritesets/hero.rss")), White);
    WriteSquare(tree_.Path(Game("spritesets/red.rss")), Red);
    tree_.WriteFile("input.txt", "500 press ENTER\n"  // the elder, west
                                 "800 press RIGHT\n"  // faces the mute person, east
                                 "1100 press ENTER\n" // nothing
                                 "1400 press DOWN\n"  // the doodad of activation 2
                                 "1700 press ENTER\n" // nothing
                                 "2000 press UP\n"    // the box, north
                                 "2300 press SPACE\n" // bound: no talk
                                 "2600 press ENTER\n" // the box
                                 "2900 press ESCAPE\n");

    EngineRun run = Play("TALVEX_INPUT='" + tree_.Path("input.txt") + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    size_t elder = log.find("scripts/talk.js:1: elder 2 0\n");
    size_t bound = log.find("bound\n");
    size_t box = log.find("scripts/talk.js:2: box\n");
    ASSERT_NE(elder, std::string::npos) << log;
    ASSERT_NE(bound, std::string::npos) << log;
    ASSERT_NE(box, std::string::npos) << log;
    EXPECT_LT(elder, bound);
    EXPECT_LT(bound, box);
    EXPECT_EQ(log.find("elder", elder + 20), std::string::npos) << log;
    EXPECT_EQ(log.find("box", box + 20), std::string::npos) << log;
    EXPECT_EQ(log.find("mute"), std::string::npos) << log;
}

// LeaveMap edits and reads the map it leaves, whether a ChangeMap or the
// end of the game leaves it; fractional tile numbers round to the nearest.
TEST_F(EndToEnd, LeaveMapWorksOnTheMapAsRead) {
    // Scripts of tests/games/map-leave: a ChangeMap, then a second that leaves.
    for (const char* script : {"game.js", "change-twice.js"}) {
        SCOPED_TRACE(script);
        UseGame("map-leave");
        tree_.WriteFile(Game("game.inf"), std::string("name=Play\nscript=") + script + "\n");
        WriteMap("town.rmp", TownMap());
        tree_.WriteFile("input.txt", DismissingInput());
        EngineRun run = Play("TALVEX_INPUT='" + tree_.Path("input.txt") + "'");
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.errors.find("left with tiles 1 7, layer shown 0"), std::string::npos)
            << run.errors;
    }
}

// Escape ends MapEngine; a game that then enters a map again can play it.
TEST_F(EndToEnd, ChangeMapAfterEscapeLoadsTheMap) {
    UseGame("map-escape");
    WriteMap("town.rmp", TownMap());
    tree_.WriteFile("input.txt", DismissingInput("300 press ESCAPE 50\n"));
    EngineRun run = Play("TALVEX_INPUT='" + tree_.Path("input.txt") + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("back in the map"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("no map is loaded"), std::string::npos) << run.errors;
}

// Every misspelled name given to a binding, a hook, a trigger or a doodad
// is named once on standard error; names that exist, and names used
// twice, give no more lines. The game plays on as before.
TEST_F(EndToEnd, MisspelledFunctionNamesAreWarnedOnce) {
    UseGame("map-misspelled");
    MapPlan plan = TownMap();
    plan.AddTrigger(16, 16, 0, "Step");
    plan.AddTrigger(32, 16, 0, "Stpe");
    plan.AddDoodad(48, 16, 0, "barrel.rss", "Touch", false, 1);
    plan.AddDoodad(48, 16, 0, "barrel.rss", "Tuoch", false, 1);
    WriteMap("town.rmp", plan);
    WriteSquare(tree_.Path(Game("spritesets/barrel.rss")), Red);
    tree_.WriteFile("input.txt", DismissingInput());

    EngineRun run = Play("TALVEX_INPUT='" + tree_.Path("input.txt") + "'");
    EXPECT_EQ(run.status, 0);
    const std::string& errors = run.errors;
    for (const char* warning :
         {"warning: scripts/game.js has no function 'ShowMneu' (bound to KEY_M)\n",
          "warning: scripts/game.js has no function 'Tcik' (frame hook)\n",
          "warning: scripts/town.js has no function 'Stpe' (trigger in maps/town.rmp)\n",
          "warning: scripts/town.js has no function 'Tuoch' (doodad in maps/town.rmp)\n"})
        EXPECT_EQ(Occurrences(errors, warning), 1) << warning << errors;
    EXPECT_EQ(Occurrences(errors, "warning:"), 4) << errors;
    EXPECT_NE(errors.find("played on"), std::string::npos) << errors;
}
