// Entering and leaving maps, one map update, and the MapEngine loop with a
// clock the test controls.
#include "MapEngineFixture.h"

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

using fixture::MapPlan;

// Maps are built as plans, written into the fake host's folder and entered through ChangeMap; the
// tests then either call UpdateMap themselves or hand control to the MapEngine loop. The host
// records script calls, messages and drawings in the order they happen, and the expectations read
// those records back. Tests of the loop stop it from inside, through a refresh callback or a
// script action that sets exitRequested, or through Escape or a failed exit, so a callback that
// never does this leaves the loop running. Time comes from the host's own clock, which makes the
// timing checks exact to about a millisecond.
class Loop : public MapEngineTest {};

TEST_F(Loop, NoMapLoadedReportsForEachOperation) {
    engine.UpdateMap();
    engine.RenderMap();
    engine.MapEngine();
    // An assertion rather than an expectation, since the lines below index three messages. The
    // texts are compared whole, spacing included.
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0],
              "UpdateEngine() called when no map is loaded. Use ChangeMap() first.");
    EXPECT_EQ(host.messages[1], "RenderMap() called when no map is loaded. Use ChangeMap() first.");
    EXPECT_EQ(host.messages[2],
              "MapEngine() called when no map is loaded.  Use ChangeMap() first.");
    EXPECT_TRUE(host.blits.empty());
}

// Covers one full visit to a map. On entry the music starts first, then the map script, and
// EnterMap runs last, with the party and a following camera already at the start position (20,
// 30). An empty name leaves the map without entering another.
TEST_F(Loop, ChangeMapEntersAndLeavesWithTheMapScript) {
    MapPlan plan = OpenMap(4, 4, 20, 30);
    plan.startDirection = 2;
    plan.music = "theme.ogg";
    plan.script = "town.js";
    // The host only starts scripts listed here; the failure test below leaves its script out to
    // make the start fail.
    host.mapScripts.insert("scripts/town.js");
    Enter(plan, "town.rmp");
    EXPECT_EQ(engine.CurrentMap(), &engine.GetMap());
    EXPECT_EQ(engine.Sprites().PartyX(), 20);
    EXPECT_EQ(engine.Sprites().PartyY(), 30);
    EXPECT_EQ(engine.Sprites().PartyDirection(), 2);
    EXPECT_EQ(engine.View().CameraSetting().x, 20);
    EXPECT_TRUE(engine.View().CameraSetting().followsParty);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"music:music/theme.ogg",
                                                    "start:scripts/town.js", "map:EnterMap"}));
    // Emptied so that the next comparison holds just the calls made while leaving.
    host.calls.clear();
    // LeaveMap still sees the map as it was read.
    Map* seen = nullptr;
    host.actions["map:LeaveMap"] = [&] { seen = engine.CurrentMap(); };
    engine.ChangeMap("");
    EXPECT_EQ(seen, &engine.GetMap());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"map:LeaveMap"}));
    EXPECT_FALSE(engine.IsMapLoaded());
    EXPECT_FALSE(host.hasMapScript);
}

TEST_F(Loop, MapWithoutScriptCallsNothing) {
    MapPlan plan = OpenMap(4, 4);
    // The trigger lies on tile (0, 0), where the party starts, so an update would have a trigger
    // to run if the map had a script to call it in.
    plan.AddTrigger(0, 0, 0, "OnStep");
    Enter(plan);
    EXPECT_EQ(host.CallCount("map:EnterMap"), 0);
    engine.UpdateMap();
    EXPECT_EQ(host.CallCount("map:OnStep"), 0);
    engine.ChangeMap("");
    EXPECT_EQ(host.CallCount("map:LeaveMap"), 0);
}

// Each of the three changes gets one stage further than the one before: the file is missing, then
// the start layer is 1 on a map whose single layer is 0, then the script cannot be started. What
// is left behind shows how far each change got.
TEST_F(Loop, FailedChangesReportAndLeaveNoMap) {
    MapPlan badLayer = OpenMap(4, 4);
    badLayer.startLayer = 1;
    // The person's spriteset exists, so an empty person list after the bad start layer means that
    // persons were not reached, not that loading one failed.
    WriteSpriteset(host, "p.rss", SpritesetBase{});
    badLayer.AddPerson(0, 0, 0, "P", "p.rss");
    host.Write("maps/badlayer.rmp", badLayer.Build());
    MapPlan badScript = OpenMap(4, 4);
    badScript.script = "broken.js";
    badScript.AddPerson(0, 0, 0, "P", "p.rss");
    host.Write("maps/badscript.rmp", badScript.Build());

    engine.ChangeMap("missing.rmp");
    EXPECT_EQ(host.messages.back(), "Error: Could not load map 'missing.rmp'");
    EXPECT_FALSE(engine.IsMapLoaded());

    // Drops any exit request the failed change left behind, so the next change begins from the
    // same state.
    host.exitRequested = false;
    engine.ChangeMap("badlayer.rmp");
    EXPECT_EQ(host.messages.back(), "Map has invalid start layer");
    EXPECT_FALSE(engine.IsMapLoaded());
    EXPECT_EQ(host.CallCount("music:music/"), 1); // music still started
    EXPECT_TRUE(engine.Sprites().Persons().empty());

    host.exitRequested = false;
    engine.ChangeMap("badscript.rmp");
    EXPECT_EQ(host.messages.back(),
              "Error: Could not load script 'broken.js' in map 'badscript.rmp'");
    EXPECT_FALSE(engine.IsMapLoaded());
    EXPECT_EQ(engine.Sprites().Persons().size(), 1u); // made before the script
}

// An interval of 3 runs a hook on updates 3, 6 and 9, and an interval of 0 on every update. The
// same name added twice makes two separate hooks, so Tick is called twice on each of its updates.
TEST_F(Loop, FrameHooksRunOnTheirIntervalAndDuplicatesCount) {
    Enter(OpenMap(4, 4));
    engine.AddFrameHook(3, "Tick");
    engine.AddFrameHook(3, "Tick");
    engine.AddFrameHook(0, "Every");
    std::vector<int> tickUpdates;
    for (int update = 1; update <= 9; ++update) {
        int before = host.CallCount("game:Tick");
        engine.UpdateMap();
        if (host.CallCount("game:Tick") != before) {
            EXPECT_EQ(host.CallCount("game:Tick") - before, 2);
            tickUpdates.push_back(update);
        }
    }
    EXPECT_EQ(tickUpdates, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(host.CallCount("game:Every"), 9);
    // Takes away one of the two Tick hooks, leaving it and Every. Nine updates made 6 calls;
    // updates 10 to 12 add a single one, on update 12, which gives 7.
    engine.RemoveFrameHook("Tick");
    ASSERT_EQ(engine.Hooks().size(), 2u);
    for (int update = 0; update < 3; ++update)
        engine.UpdateMap();
    EXPECT_EQ(host.CallCount("game:Tick"), 7);
    engine.RemoveFrameHook("NotThere");
    EXPECT_EQ(engine.Hooks().size(), 2u);
}

// The hook changes the hook list and the map while UpdateMap is still going through the hooks. The
// second update shows that the removal held, and the layer width of 6 that the new map stayed
// loaded.
TEST_F(Loop, HooksMayRemoveThemselvesAndChangeMaps) {
    Enter(OpenMap(4, 4));
    host.Write("maps/other.rmp", OpenMap(6, 6).Build());
    engine.AddFrameHook(1, "Once");
    host.actions["game:Once"] = [&] {
        engine.RemoveFrameHook("Once");
        engine.ChangeMap("other.rmp");
    };
    engine.UpdateMap();
    engine.UpdateMap();
    EXPECT_EQ(host.CallCount("game:Once"), 1);
    EXPECT_EQ(engine.GetMap().Layer(0).Width(), 6);
}

// A hook that removes itself, or a hook before it, leaves the later hooks
// their turn in the same pass; a hook removed by an earlier one in the
// pass does not run.
TEST_F(Loop, RemovingHooksDuringAPassSkipsNoOtherHook) {
    Enter(OpenMap(4, 4));
    engine.AddFrameHook(1, "A");
    engine.AddFrameHook(1, "B");
    engine.AddFrameHook(1, "C");
    engine.AddFrameHook(1, "D");
    host.actions["game:A"] = [&] { engine.RemoveFrameHook("A"); };
    host.actions["game:B"] = [&] {
        engine.RemoveFrameHook("A"); // already gone: nothing
        engine.RemoveFrameHook("C");
    };
    for (int i = 0; i < 4; ++i)
        engine.UpdateMap();
    EXPECT_EQ(host.CallCount("game:A"), 1);
    EXPECT_EQ(host.CallCount("game:B"), 4);
    EXPECT_EQ(host.CallCount("game:C"), 0);
    EXPECT_EQ(host.CallCount("game:D"), 4);
}

// A pass runs only the hooks present when it began, otherwise Grow would add hooks without end.
// The list doubles each time: after pass 3 there have been 1 + 2 + 4 = 7 calls and there are 8
// hooks.
TEST_F(Loop, HooksAddedDuringAPassRunFromTheNextPass) {
    Enter(OpenMap(4, 4));
    engine.AddFrameHook(1, "Grow");
    host.actions["game:Grow"] = [&] { engine.AddFrameHook(1, "Grow"); };
    for (int pass = 1; pass <= 4; ++pass) {
        engine.UpdateMap();
        // Every hook that was there when the pass began ran once, then added one.
        EXPECT_EQ(host.CallCount("game:Grow"), (1 << pass) - 1);
        EXPECT_EQ(engine.Hooks().size(), size_t{1} << pass);
    }
}

// A trigger covers the whole 16-pixel tile its position falls in: x 40 gives column 2 (pixels 32
// to 47) and x 56 gives column 3 (48 to 63). It fires when the party comes from a tile without a
// trigger, so going from First straight onto Second fires nothing.
TEST_F(Loop, TriggersFireOnceWhenSteppedOnAndNotAcrossAdjacentTiles) {
    MapPlan plan = OpenMap(10, 4, 8, 8);
    plan.AddTrigger(40, 8, 0, "First");  // tile (2, 0)
    plan.AddTrigger(56, 0, 0, "Second"); // tile (3, 0)
    plan.script = "t.js";
    host.mapScripts.insert("scripts/t.js");
    Enter(plan);
    auto stepTo = [&](int x) {
        // Puts the party there without walking, so no pixels in between are visited, and the
        // update then looks at the tile it stands on.
        SetPartyPlace(engine, &TrailEntry::x, x);
        engine.UpdateMap();
    };
    stepTo(8);
    stepTo(33); // onto First
    stepTo(40);
    stepTo(47);
    stepTo(48); // straight onto Second
    stepTo(60);
    EXPECT_EQ(host.CallCount("map:First"), 1);
    EXPECT_EQ(host.CallCount("map:Second"), 0);
    // Column 4 has no trigger. Passing through it is what lets Second fire on the way back.
    stepTo(70); // off both
    stepTo(50); // back onto Second
    EXPECT_EQ(host.CallCount("map:Second"), 1);
    SetPartyPlace(engine, &TrailEntry::layer, 1); // another layer: not standing on it
    // Leaves the tile first, so that coming back to x 50 would count as a fresh step if the layer
    // did not matter.
    stepTo(8);
    stepTo(50);
    EXPECT_EQ(host.CallCount("map:Second"), 1);
}

// The fade out and the fade in both run with the exit's 300 even though the destination cannot be
// loaded, so the screen does not stay dark. The failed change then ends the loop without the
// callback asking for it.
TEST_F(Loop, ExitToAMissingMapFadesReportsAndEndsTheMapEngine) {
    MapPlan plan = OpenMap(10, 10, 5, 5);
    plan.AddExit(80, 80, 0, "nowhere.rmp", 300);
    Enter(plan);
    int passes = 0;
    host.onRefresh = [&] {
        // The exit fills tile (5, 5), pixels 80 to 95 both ways, and (85, 90) is inside it. Placed
        // during pass 3, the party is found there in pass 4, which is the last.
        if (++passes == 3) {
            PlaceLeader(engine, 85, 90); // the walk-on happens in the next update
            engine.View().FollowParty(false);
        }
    };
    engine.MapEngine();
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(host.CallCount("fade-out:300"), 1);
    EXPECT_EQ(host.CallCount("fade-in:300"), 1);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), "Error: Could not load map 'nowhere.rmp'");
    EXPECT_FALSE(engine.IsMapLoaded());
}

// The party starts on the exit's tile, so the first update already changes the map. Triggers are
// checked after exits and against the new map: Arrived shares tile (6, 6) with the second map's
// start (100, 100).
TEST_F(Loop, ExitLoadsTheDestinationAndTheWalkGoesOnThere) {
    MapPlan first = OpenMap(4, 4, 5, 5);
    first.AddExit(0, 0, 0, "second.rmp", 0);
    MapPlan second = OpenMap(8, 8, 100, 100);
    second.AddTrigger(100, 100, 0, "Arrived");
    second.script = "second.js";
    host.mapScripts.insert("scripts/second.js");
    host.Write("maps/second.rmp", second.Build());
    Enter(first);
    engine.UpdateMap();
    EXPECT_TRUE(engine.IsMapLoaded());
    EXPECT_EQ(engine.GetMap().Layer(0).Width(), 8);
    EXPECT_EQ(engine.Sprites().PartyX(), 100);
    EXPECT_EQ(host.CallCount("map:Arrived"), 1); // same update, new map's triggers
}

// ChangeMap with an entrance, or an exit that names one, puts the party
// (members, trail and a following camera) there facing its way; a name the
// map lacks is warned about and the party enters at the start. The
// loaded map's name is the one ChangeMap was given, LeaveMap included.
TEST_F(Loop, EntrancesPlaceThePartyWhereTheMapSays) {
    using fixture::operator+;
    WriteSpriteset(host, "hero.rss", SpritesetBase{});
    engine.Sprites().AddPartyCharacter("hero.rss");
    engine.Sprites().AddPartyCharacter("hero.rss");
    MapPlan town = OpenMap(10, 10, 8, 8);
    town.AddLayer(10, 10, 0);
    town.after = fixture::Extension(
        1,
        fixture::Chunk("ENTR", fixture::Counted(2, fixture::Entrance("gate", 100, 60, 1, 6) +
                                                       fixture::Entrance("well", 20, 30, 0, 0))));
    town.script = "town.js";
    host.mapScripts.insert("scripts/town.js");
    host.Write("maps/town.rmp", town.Build());
    MapPlan field = OpenMap(10, 10, 40, 40);
    field.AddExit(40, 40, 0, "town.rmp");
    field.after = fixture::Extension(
        1, fixture::Chunk("EXEN", fixture::Counted(1, fixture::ExitEntrance(0, "gate"))));
    host.Write("maps/field.rmp", field.Build());

    std::string left;
    host.actions["map:LeaveMap"] = [&] { left = engine.CurrentMapName(); };
    engine.ChangeMap("town.rmp", "well");
    EXPECT_EQ(engine.CurrentMapName(), "town.rmp");
    EXPECT_EQ(engine.Sprites().PartyX(), 20);
    EXPECT_EQ(engine.Sprites().PartyY(), 30);
    EXPECT_EQ(engine.Sprites().PartyDirection(), 0);
    EXPECT_EQ(engine.Sprites().Party()[1].y, 30);
    EXPECT_EQ(engine.View().CameraSetting().y, 30);

    engine.ChangeMap("town.rmp", "nowhere");
    EXPECT_EQ(engine.Sprites().PartyX(), 8);
    EXPECT_EQ(engine.Sprites().PartyDirection(), 0);
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.warnings[0],
              "maps/town.rmp has no entrance 'nowhere'; the party enters at the map's start");
    EXPECT_EQ(left, "town.rmp");

    // The field's exit under the party leads to the town's gate.
    engine.ChangeMap("field.rmp");
    engine.UpdateMap();
    EXPECT_EQ(engine.CurrentMapName(), "town.rmp");
    EXPECT_EQ(engine.Sprites().PartyX(), 100);
    EXPECT_EQ(engine.Sprites().PartyY(), 60);
    EXPECT_EQ(engine.Sprites().PartyLayer(), 1);
    EXPECT_EQ(engine.Sprites().PartyDirection(), 6);
    EXPECT_EQ(engine.Sprites().Party()[1].layer, 1);
    EXPECT_EQ(engine.View().CameraSetting().x, 100);

    EXPECT_TRUE(engine.Sprites().SetPartyDirection(3));
    EXPECT_FALSE(engine.Sprites().SetPartyDirection(8));
    EXPECT_EQ(engine.Sprites().PartyDirection(), 3);
    EXPECT_EQ(engine.Sprites().Party()[0].direction, 3);

    engine.ChangeMap("");
    EXPECT_EQ(engine.CurrentMapName(), "");
    engine.ChangeMap("missing.rmp");
    EXPECT_EQ(engine.CurrentMapName(), "");
}

TEST_F(Loop, EscapeEndsThePassAndEmptiesTheKeyQueue) {
    Enter(OpenMap(10, 10));
    host.queuedKeys = {5, 6, 7};
    int passes = 0;
    host.onRefresh = [&] {
        if (++passes == 3)
            host.keys = {input::key::Escape, input::key::Right};
    };
    engine.MapEngine();
    EXPECT_EQ(passes, 3);
    EXPECT_TRUE(host.exitRequested);
    EXPECT_TRUE(host.queuedKeys.empty());
    EXPECT_EQ(engine.Sprites().PartyX(), 1); // the pass still finished
    EXPECT_EQ(engine.View().CameraSetting().x, 1);
}

// A camera a script placed stays while the party walks; following again
// brings it to the party, and a teleport takes a following camera along.
TEST_F(Loop, PlacedCameraStaysUntilItFollowsAgain) {
    Enter(OpenMap(40, 40, 100, 100));
    engine.View().SetCameraPosition(300, 200);
    host.keys = {input::key::Right};
    int passes = 0;
    host.onRefresh = [&] {
        if (++passes == 3)
            host.exitRequested = true;
    };
    engine.MapEngine();
    EXPECT_EQ(engine.Sprites().PartyX(), 103);
    EXPECT_EQ(engine.View().CameraSetting().x, 300);
    EXPECT_EQ(engine.View().CameraSetting().y, 200);
    engine.View().FollowParty(true);
    EXPECT_EQ(engine.View().CameraSetting().x, 103);
    engine.SetPartyPosition(50, 60, 0);
    EXPECT_EQ(engine.View().CameraSetting().x, 50);
    EXPECT_EQ(engine.View().CameraSetting().y, 60);
    engine.SetPartyPosition(40 * 16, 60, 0); // off the map: nothing moves
    EXPECT_EQ(engine.Sprites().PartyX(), 50);
    EXPECT_EQ(engine.View().CameraSetting().x, 50);
}

TEST_F(Loop, ScriptDrivenUpdatesGetNoKeyHandling) {
    Enter(OpenMap(10, 10));
    engine.BindKey(input::key::Enter, "OnEnter");
    host.keys = {input::key::Escape, input::key::Right, input::key::Enter};
    engine.UpdateMap();
    engine.RenderMap();
    EXPECT_FALSE(host.exitRequested);
    EXPECT_EQ(engine.Sprites().PartyX(), 0);
    EXPECT_EQ(host.CallCount("game:OnEnter"), 0);
}

// The names given to bindings, hooks, triggers and touch and talk doodads
// are checked against their scripts, each with what it was given to.
TEST_F(Loop, NamesAreCheckedWhenGivenOrWhenTheMapIsEntered) {
    // Names for bindings and hooks are looked up in the game script as soon as they are given. Key
    // 29 is reported by its name, while key 200 has none and is reported by number.
    engine.BindKey(29, "OnA");
    engine.BindKey(200, "OnNoKey");
    engine.AddFrameHook(3, "Every3");
    EXPECT_EQ(host.checks, (std::vector<std::string>{"game:OnA (bound to KEY_A)",
                                                     "game:OnNoKey (bound to key 200)",
                                                     "game:Every3 (frame hook)"}));

    WriteSpriteset(host, "d.rss", SpritesetBase{});
    MapPlan plan = OpenMap(4, 4);
    plan.script = "town.js";
    plan.AddTrigger(0, 0, 0, "Step");
    plan.AddDoodad(16, 16, 0, "d.rss", "Touch", false, 1);
    plan.AddDoodad(48, 16, 0, "d.rss", "Talk", false, 0);
    // The last argument chooses what sets off the doodad: 1 is touch and 0 is talk. With 2 its
    // function is not run by either, so the name is not expected among the checks.
    plan.AddDoodad(32, 16, 0, "d.rss", "NeverRun", false, 2);
    host.mapScripts.insert("scripts/town.js");
    // Removes the three game checks, so the action below can tell whether the map's names were
    // checked before EnterMap had run.
    host.checks.clear();
    host.actions["map:EnterMap"] = [&] {
        EXPECT_TRUE(host.checks.empty()); // EnterMap may still define them
    };
    Enter(plan, "town.rmp");
    EXPECT_EQ(host.checks, (std::vector<std::string>{"map:Step (trigger in maps/town.rmp)",
                                                     "map:Touch (doodad in maps/town.rmp)",
                                                     "map:Talk (doodad in maps/town.rmp)"}));

    // An EnterMap that moves on to another map leaves the first one unchecked.
    MapPlan other = OpenMap(4, 4);
    host.Write("maps/other.rmp", other.Build());
    // The second map has no script, so entering it does not run this action again; with a script
    // it would call ChangeMap from inside itself.
    host.actions["map:EnterMap"] = [&] { engine.ChangeMap("other.rmp"); };
    host.checks.clear();
    engine.ChangeMap("town.rmp");
    EXPECT_TRUE(host.checks.empty());
}

TEST_F(Loop, KeyBindingsRunWhileTheKeyIsDown) {
    Enter(OpenMap(10, 10));
    engine.BindKey(input::key::Enter, "OnEnter");
    engine.BindKey(input::key::B, "OnB");
    engine.BindKey(input::key::B, "OnBAgain"); // replaces
    engine.UnbindKey(29);
    int passes = 0;
    host.onRefresh = [&] {
        ++passes;
        host.keys = passes <= 4 ? std::set<int>{input::key::Enter, input::key::B} : std::set<int>{};
        if (passes == 2)
            engine.UnbindKey(input::key::Enter);
        if (passes == 6)
            host.exitRequested = true;
    };
    engine.MapEngine();
    EXPECT_EQ(host.CallCount("game:OnEnter"), 1);
    EXPECT_EQ(host.CallCount("game:OnBAgain"), 4);
    EXPECT_EQ(host.CallCount("game:OnB"), 0);
}

// With nothing slowing the updates, each pass makes one update and one drawing, and the loop waits
// out the rest of the frame. The bounds allow one millisecond either way because 1000 / 60 is not
// a whole number.
TEST_F(Loop, DrawsEveryFrameAtSixtyUpdatesASecondWhenUpdatesAreFast) {
    Enter(OpenMap(10, 10));
    int passes = 0;
    host.onRefresh = [&] {
        if (++passes == 60)
            host.exitRequested = true;
    };
    engine.MapEngine();
    EXPECT_EQ(host.presented, 60);
    // Waited for each frame's target: 60 frames take a second.
    EXPECT_GE(host.clock, 999u);
    EXPECT_LE(host.clock, 1001u);
}

TEST_F(Loop, SlowUpdatesSkipAtMostFiveDrawingsInARow) {
    Enter(OpenMap(10, 10));
    host.msPerRefresh = 50; // every update takes three frames
    int passes = 0;
    std::vector<int> drawnAt;
    int presented = 0;
    host.onRefresh = [&] {
        ++passes;
        // A changed count means a frame was presented since the previous refresh, so the current
        // pass is noted as one that drew.
        if (host.presented != presented) {
            presented = host.presented;
            drawnAt.push_back(passes);
        }
        if (passes == 30)
            host.exitRequested = true;
    };
    engine.MapEngine();
    // The loop is always behind here, yet after five skipped drawings it draws anyway, hence the
    // distance of 6 between entries. The next one would be 31, after the end of the run.
    EXPECT_EQ(drawnAt, (std::vector<int>{1, 7, 13, 19, 25}));
}

// A script call that blocks for ten seconds does not make the world race
// through the missed updates afterwards: at most ten are caught up.
TEST_F(Loop, LongBlockingCallRestartsTheTimingFromTheClock) {
    Enter(OpenMap(10, 10));
    engine.AddFrameHook(1, "Tick");
    int updates = 0;
    uint32_t afterBlock = 0;
    host.actions["game:Tick"] = [&] {
        ++updates;
        // The action moves the clock itself, as a blocking call would. Ten seconds are 600 frames,
        // so without a limit the 60 updates that follow would all run with no waiting.
        if (updates == 10) {
            host.clock += 10000;
            afterBlock = host.clock;
        }
        if (updates == 70)
            host.exitRequested = true;
    };
    engine.MapEngine();
    ASSERT_EQ(updates, 70);
    // 60 updates after the block: about a second, less at most ten frames.
    EXPECT_GE(host.clock - afterBlock, 60u * 1000 / 60 - 10 * 1000 / 60 - 1);
    // The lower bound works out as 1000 - 166 - 1 = 833 ms, for ten updates caught up at once; the
    // upper one is a full second for all 60, plus a millisecond.
    EXPECT_LE(host.clock - afterBlock, 60u * 1000 / 60 + 1);
}

TEST_F(Loop, FrameTimesDoNotWrapAfterNineteenHours) {
    Enter(OpenMap(10, 10));
    // Milliseconds × 60 passes 2^32 a little after this.
    host.clock = 71582788u - 200u;
    // The run lasts about a second and begins 200 ms before the limit, so frame times are computed
    // on both sides of it.
    int passes = 0;
    host.onRefresh = [&] {
        if (++passes == 60)
            host.exitRequested = true;
    };
    engine.MapEngine();
    EXPECT_EQ(host.presented, 60);
    EXPECT_GE(host.clock, 71582788u - 200u + 999u);
    EXPECT_LE(host.clock, 71582788u - 200u + 1001u);
    // And across the 32-bit millisecond wrap.
    host.clock = 0xFFFFFFFFu - 300u;
    host.presented = 0;
    // The callback shares this counter, so it must start again for the second run to stop at 60.
    // exitRequested is still set from the first run, and the loop has to draw its 60 frames
    // regardless.
    passes = 0;
    engine.MapEngine();
    EXPECT_EQ(host.presented, 60);
    // 1000 ms after the start the clock has passed its largest value and reads 699.
    EXPECT_GE(host.clock, 699u);
    EXPECT_LE(host.clock, 701u);
}

TEST_F(Loop, F1ShowsFramesPerSecond) {
    Enter(OpenMap(10, 10));
    host.msPerPresent = 4;
    int passes = 0;
    host.onRefresh = [&] {
        ++passes;
        host.keys = passes == 1 || passes == 2 ? std::set<int>{input::key::F1} : std::set<int>{};
        if (passes == 200)
            host.exitRequested = true;
    };
    engine.MapEngine();
    EXPECT_TRUE(engine.IsFrameRateShown()); // held for two frames: one switch
    EXPECT_GT(host.CallCount("fps:0/60"), 0);
    // With drawing taking 4 ms, spare time goes into frames: about 250 a
    // second, shown after the first second.
    int lastRate = -1;
    for (const std::string& call : host.calls) {
        if (call.rfind("fps:", 0) == 0)
            lastRate = std::stoi(call.substr(4));
    }
    EXPECT_GE(lastRate, 240);
    EXPECT_LE(lastRate, 260);
    EXPECT_GT(host.presented, 700); // far more frames than the 200 updates
}
