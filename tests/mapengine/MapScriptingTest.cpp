// How the game script and the map scripts work together, played through the
// real engine program: ending the game from a callback, Escape presses a
// script has read, calls between the scripts and their shared object,
// entrances, and persons under script control. The games of the last three
// are tests/games/map-*; the first two splice each case's callback into
// the script they write.
#include "EndToEndFixture.h"

using namespace talvex;
using namespace talvex::test;

using fixture::MapPlan;

namespace {

// A 20 × 15 map of free blue tiles, the party starting at (40, 40) facing
// east, run by town.js.
MapPlan OpenTown() {
    MapPlan plan;
    plan.AddLayer(20, 15, 0);
    plan.startX = 40;
    plan.startY = 40;
    plan.startDirection = 2;
    plan.script = "town.js";
    plan.tileset = TwoColours();
    return plan;
}

} // namespace

// Exit or ExitMessage in a hook, a binding, a trigger, a doodad's or a
// person's function, EnterMap or LeaveMap ends the game script as well, at
// its next native call, without an error: a game that loops back to its
// title ends, showing the message the callback gave.
TEST_F(EndToEnd, ExitFromACallbackEndsAGameThatLoopsBackToItsTitle) {
    struct Case {
        const char* where;
        const char* round; // the game's loop body after ChangeMap
        const char* mapScript;
        void (*addToMap)(MapPlan&);
        const char* message; // "" for Exit()
    };
    const Case cases[] = {
        {"a hook", "AddFrameHook(1, 'Quit'); MapEngine();", "", nullptr, "ended by a hook"},
        {"a hook, without a message", "AddFrameHook(1, 'Quit'); MapEngine();", "", nullptr, ""},
        {"a binding", "BindKey(KEY_ENTER, 'Quit'); MapEngine();", "", nullptr,
         "ended by a binding"},
        {"a trigger", "MapEngine();", "", [](MapPlan& m) { m.AddTrigger(40, 40, 0, "Quit"); },
         "ended by a trigger"},
        {"a doodad", "MapEngine();", "",
         [](MapPlan& m) { m.AddDoodad(56, 40, 0, "red.rss", "Quit", false, 1); },
         "ended by a doodad"},
        {"a person", "MapEngine();", "",
         [](MapPlan& m) { m.AddPerson(56, 40, 0, "elder", "red.rss", 0, "Quit"); },
         "ended by a person"},
        {"EnterMap", "MapEngine();", "function EnterMap() { Quit(); }\n", nullptr,
         "ended by EnterMap"},
        {"LeaveMap", "ChangeMap('');", "function LeaveMap() { Quit(); }\n", nullptr,
         "ended by LeaveMap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::string quit = *c.message ? std::string("ExitMessage('") + c.message + "')" : "Exit()";
        WriteGame("var rounds = 0;\n"
                  "function Quit() { " +
                  quit +
                  "; }\n"
                  "function game() {\n"
                  "  AddPartyCharacter('hero.rss');\n"
                  "  while (true) {\n" // the title would be shown here
                  "    if (++rounds == 3) ExitMessage('looped back to the title');\n"
                  "    ChangeMap('town.rmp');\n    " +
                  c.round +
                  "\n"
                  "  }\n"
                  "}\n");
        tree_.WriteFile(Game("scripts/town.js"),
                        std::string(c.mapScript) + "function Quit() { " + quit + "; }\n");
        MapPlan plan = OpenTown();
        if (c.addToMap)
            c.addToMap(plan);
        WriteMap("town.rmp", plan);
        WriteSquare(tree_.Path(Game("spritesets/hero.rss")), White);
        WriteSquare(tree_.Path(Game("spritesets/red.rss")), Red);
        // Escape ends a map engine that goes on; the last presses dismiss
        // the exit message.
        tree_.WriteFile("input.txt", "500 press ENTER\n1500 press ESCAPE\n3000 press ESCAPE\n"
                                     "4500 press ENTER\n6000 press ENTER\n");
        EngineRun run = Play("TALVEX_INPUT='" + tree_.Path("input.txt") + "'");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_FALSE(run.hung);
        EXPECT_EQ(run.errors.find("looped back"), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("Script error"), std::string::npos) << run.errors;
        if (*c.message) {
            EXPECT_NE(run.errors.find(std::string(c.message) + "\n"), std::string::npos)
                << run.errors;
        }
    }
}

// An Escape press that a script read from the key queue (GetKey, or a menu
// it closed) is the script's and does not end MapEngine, though the key is
// still down when the binding returns; the next press does. An Escape that
// a script only dropped (ClearKeyQueue) ends MapEngine as always.
TEST_F(EndToEnd, EscapeThatAScriptReadDoesNotEndTheMapEngine) {
    struct Case {
        const char* what;
        const char* setup;
        const char* keys;
        int minimumUpdates, maximumUpdates; // before MapEngine ended
    };
    const Case cases[] = {
        {"a menu a binding opened", "BindKey(KEY_M, 'OpenMenu');",
         "300 press M 50\n600 down ESCAPE\n800 up ESCAPE\n1500 press ESCAPE 50\n", 60, 80},
        {"GetKey in a binding", "BindKey(KEY_G, 'ReadKey');",
         "300 press G 50\n600 down ESCAPE\n800 up ESCAPE\n1500 press ESCAPE 50\n", 60, 80},
        {"ClearKeyQueue every update", "AddFrameHook(1, 'DropKeys');",
         "600 down ESCAPE\n800 up ESCAPE\n1500 press ESCAPE 50\n", 30, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGame(std::string("var updates = 0;\n"
                              "function Count() { updates++; }\n"
                              "function OpenMenu() {\n"
                              "  var menu = Menu(); menu.addItem('one'); menu.addItem('two');\n"
                              "  console.log('menu', menu.executeVertical(0, 0, 80, 32, 16));\n"
                              "}\n"
                              "function ReadKey() { console.log('read', GetKey()); }\n"
                              "function DropKeys() { ClearKeyQueue(); }\n"
                              "function game() {\n"
                              "  ChangeMap('town.rmp');\n"
                              "  AddFrameHook(1, 'Count');\n  ") +
                  c.setup +
                  "\n"
                  "  MapEngine();\n"
                  "  console.log('ended after', updates);\n"
                  "}\n");
        tree_.WriteFile(Game("scripts/town.js"), "");
        WriteMap("town.rmp", OpenTown());
        tree_.WriteFile("input.txt", c.keys);
        EngineRun run = Play("TALVEX_INPUT='" + tree_.Path("input.txt") + "'");
        EXPECT_EQ(run.status, 0) << run.errors;
        size_t at = run.errors.find("ended after ");
        ASSERT_NE(at, std::string::npos) << run.errors;
        int updates = std::atoi(run.errors.c_str() + at + 12);
        EXPECT_GE(updates, c.minimumUpdates) << run.errors;
        EXPECT_LE(updates, c.maximumUpdates) << run.errors;
    }
}

// A script makes a person, walks it around a wall by asking where it would
// be blocked, waits for its commands to be done, puts it elsewhere, turns
// it, hides it and destroys it; the frames show it and then do not.
TEST_F(EndToEnd, PersonsUnderScriptControl) {
    UseGame("map-persons");
    // A wall of tile 1 in column 10, rows 0 to 4.
    MapPlan plan = OpenTown();
    plan.startX = 160;
    plan.startY = 120;
    for (int row = 0; row < 5; ++row)
        plan.layers[0].cells[row * 20 + 10] = 1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            plan.tileset.TileAt(1).SetObstructed(x, y, true);
    WriteMap("town.rmp", plan);
    WriteSquare(tree_.Path(Game("spritesets/red.rss")), Red);

    EngineRun run = Play();
    EXPECT_EQ(run.status, 0) << run.errors;
    // The base reaches 8 pixels right of and below the position: blocked
    // east at 151, free south from 87.
    for (const char* line :
         {"scripts/game.js:3: made true false 0 -1 1\n", "scripts/game.js:12: walked 108 181 87\n",
          "scripts/game.js:15: placed 200 100 0 6\n",
          "scripts/game.js:19: destroyed true false 0\n"})
        EXPECT_NE(run.errors.find(line), std::string::npos) << line << run.errors;
    ASSERT_EQ(FrameCount(), 2);
    Picture map;
    map.Fill(0, 0, 320, 240, Blue);
    map.Fill(160, 0, 16, 80, Green);
    EXPECT_EQ(Differences(2, map), 0);
    map.Fill(200 - 7, 100 - 7, 16, 16, Red);
    EXPECT_EQ(Differences(1, map), 0);
}

// A map script calls game-script functions with arguments and gets their
// results (an exception comes back as one it can catch); both scripts read
// and write one shared object. A name the game script lacks is an error.
TEST_F(EndToEnd, MapScriptsCallTheGameScriptAndShareAnObject) {
    UseGame("map-call-game");
    MapPlan town = OpenTown();
    town.AddTrigger(40, 40, 0, "Step");
    WriteMap("town.rmp", town);
    MapPlan broken = OpenTown();
    broken.script = "broken.js";
    WriteMap("broken.rmp", broken);
    tree_.WriteFile("input.txt", DismissingInput());

    EngineRun run = Play("TALVEX_INPUT='" + tree_.Path("input.txt") + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const char* line :
         {"scripts/town.js:2: map sees Aino 5\n", "scripts/town.js:5: caught no gold\n",
          "scripts/town.js:7: step 15\n", "scripts/game.js:9: game sees 15 entered,stepped 1 2\n",
          "Script error in 'scripts/broken.js', line: 2\n\nCallGameFunction: the game script has "
          "no function 'Missing'\n"})
        EXPECT_NE(run.errors.find(line), std::string::npos) << line << run.errors;
}

// ChangeMap with an entrance and an exit that names one put the party at
// the map's entrances, facing their way; the party's direction can be read
// and set, and GetCurrentMap names the loaded map.
TEST_F(EndToEnd, EntrancesPlaceThePartyAndTheMapIsNamed) {
    UseGame("map-entrances");
    using fixture::operator+;
    MapPlan town = OpenTown();
    town.AddLayer(20, 15, 0).flags = 1; // hidden, so the party on layer 0 shows
    town.after = fixture::Extension(
        1,
        fixture::Chunk("ENTR", fixture::Counted(2, fixture::Entrance("gate", 300, 120, 1, 6) +
                                                       fixture::Entrance("well", 100, 200, 0, 0))));
    WriteMap("town.rmp", town);
    MapPlan field = OpenTown();
    field.AddExit(40, 40, 0, "town.rmp");
    field.after = fixture::Extension(
        1, fixture::Chunk("EXEN", fixture::Counted(1, fixture::ExitEntrance(0, "well"))));
    WriteMap("field.rmp", field);
    WriteSquare(tree_.Path(Game("spritesets/hero.rss")), White);

    EngineRun run = Play();
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const char* line : {"scripts/game.js:2: gate town.rmp 300 120 1 6\n",
                             "scripts/game.js:2: turned town.rmp 300 120 1 1\n",
                             "scripts/game.js:2: field field.rmp 40 40 0 2\n",
                             "scripts/game.js:2: through the exit town.rmp 100 200 0 0\n",
                             "scripts/game.js:2: no map  100 200 0 0\n"})
        EXPECT_NE(run.errors.find(line), std::string::npos) << line << run.errors;
    ASSERT_EQ(FrameCount(), 1);
    Picture expected;
    expected.Fill(0, 0, 320, 240, Blue);
    expected.Fill(100 - 7, 200 - 7, 16, 16, White);
    EXPECT_EQ(Differences(1, expected), 0);
}
