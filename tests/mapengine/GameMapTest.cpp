// The map natives and the game's map host with real scripts, and frames
// drawn by the headless video driver compared pixel by pixel.
#include "MapEngineFixture.h"
#include "engine/startup/EngineConfig.h"
#include "graphics/Font.h"
#include "graphics/Menu.h" // MenuResources
#include "script/EngineServices.h"
#include "script/NativeSupport.h"
#include "script/SpiderMonkeyHost.h"
#include "shell/Directories.h"
#include "shell/GameFiles.h"
#include "shell/GameMapHost.h"
#include "support/Scratch.h"
#include "support/ScriptEval.h"

#include <filesystem>
#include <fstream>

using namespace talvex;
using namespace talvex::video;
using namespace talvex::graphics;
using namespace talvex::map;
using namespace talvex::script;
using namespace talvex::settings;
using namespace talvex::shell;
using namespace talvex::test;

namespace fs = std::filesystem;
using fixture::MapPlan;

namespace {

// The running game as far as the map natives need it: its map slots go to
// a map engine over the real game map host.
class MapServices : public EngineServices {
public:
    // Links() runs while members are still being initialised. It only captures this, and
    // everything its callbacks touch is declared before mapHost, so it is already constructed.
    MapServices() : mapHost(files, font, Links()), engine(mapHost) {}

    // The callbacks hold this, so the object must stay at one address for as long as mapHost
    // lives. The script pointer is looked up on each call, not stored, because RunGame replaces
    // the game script after mapHost has been built.
    GameMapLinks Links() {
        GameMapLinks links;
        links.exitWithMessage = [this](const std::string& text) { ExitWithMessage(text); };
        links.isExitRequested = [this] { return exitRequested; };
        links.setExitRequested = [this](bool requested) { exitRequested = requested; };
        links.gameScript = [this] { return gameScript.get(); };
        return links;
    }

    void ExitGame() override { exitRequested = true; }
    // Nothing really exits here: the text is kept so a test can check which errors were reported
    // and how many, and the exit flag is raised as with ExitGame.
    void ExitWithMessage(const std::string& text) override {
        exitRequested = true;
        messages.push_back(text);
    }
    bool IsExitRequested() override { return exitRequested; }
    Image LoadImage(const std::string&) override { return nullptr; }
    std::unique_ptr<Surface> LoadSurface(const std::string&) override { return nullptr; }
    bool SetFont(const std::string&) override { return false; }
    // The two getters that return references abort, so a test that strays into font or window
    // style code ends at once instead of going on with a made-up object.
    Font& GetFont() override { std::abort(); }
    bool SetWindowStyle(const std::string&) override { return false; }
    WindowStyle& GetWindowStyle() override { std::abort(); }
    void AddFrameHook(int interval, const std::string& name) override {
        engine.AddFrameHook(interval, name);
    }
    void RemoveFrameHook(const std::string& name) override { engine.RemoveFrameHook(name); }
    void MapEngine() override { engine.MapEngine(); }
    void UpdateMap() override { engine.UpdateMap(); }
    void RenderMap() override { engine.RenderMap(); }
    void ChangeMap(const std::string& name) override { engine.ChangeMap(name); }
    Map* CurrentMap() override { return engine.CurrentMap(); }
    void BindKey(int key, const std::string& name) override { engine.BindKey(key, name); }
    void UnbindKey(int key) override { engine.UnbindKey(key); }
    // Colour masks and the camera belong to the engine's view, while doodads, party and persons
    // belong to its sprites. The natives see one flat interface, and the split is made in these
    // forwards.
    void SetColorMask(RGBA color, int ms) override { engine.View().SetColorMask(color, ms); }
    void SetDoodadFrame(int frame) override { engine.Sprites().SetDoodadFrame(frame); }
    void SetDoodadObstructive(bool flag) override { engine.Sprites().SetDoodadObstructive(flag); }
    void ClearParty() override { engine.Sprites().ClearParty(); }
    void AddPartyCharacter(const std::string& name) override {
        engine.Sprites().AddPartyCharacter(name);
    }
    void SetPersonMode(const std::string& name, int mode) override {
        engine.Sprites().SetPersonMode(name, mode);
    }
    void QueueCommand(const std::string& name, int command, bool immediate) override {
        engine.Sprites().QueueCommand(name, command, immediate);
    }
    void ClearCommandQueue(const std::string& name) override {
        engine.Sprites().ClearCommandQueue(name);
    }
    bool PlayAnimation(const std::string&) override { return false; }
    std::unique_ptr<SaveFile> OpenFile(const std::string&) override { return nullptr; }
    void CloseFile(std::unique_ptr<SaveFile>) override {}
    MenuResources GetMenuResources() override { return {}; }
    GameFiles& Files() override { return files; }

    // Declaration order matters from here down: mapHost is built from files and font, and engine
    // from mapHost. Destruction runs the other way, so the engine goes while its host still
    // exists.
    GameFiles files;
    Font font;
    bool exitRequested = false;
    std::vector<std::string> messages;
    // Null until RunGame has been called; Error and Eval dereference it without a check.
    std::unique_ptr<SpiderMonkeyHost> gameScript;
    GameMapHost mapHost;
    MapEngineState engine;
};

class GameMap : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(ScratchRoot()) / "gamemap" / TestName();
        // Clears what an earlier run of the same test left. The system/video link is removed as a
        // link, so the driver directory it points to keeps its files.
        fs::remove_all(root_);
        for (const char* folder : {"scripts", "maps", "spritesets", "system"})
            fs::create_directories(root_ / folder);
        // Only the parent "system" is made above, because creating the link fails if "video"
        // already exists. The link must be in place before the driver is loaded, since the config
        // names just a file, not a path.
        fs::create_directory_symlink(fs::path(TALVEX_DIST_DIR) / "system" / "video",
                                     root_ / "system" / "video");
        ASSERT_TRUE(EnterDirectory(root_.string()));
        EngineConfig config;
        config.driver = "headless.so";
        ASSERT_TRUE(LoadVideoDriver(nullptr, config));
        services_ = std::make_unique<MapServices>();
        // Scripting gets a plain pointer; the fixture keeps ownership, so services_ has to outlive
        // the scripting set up here.
        ASSERT_TRUE(InitScripting(services_.get()));
    }
    void TearDown() override {
        // The order is the reverse of the set-up. The map is left first, while the game script and
        // scripting still work, because leaving may run the map's LeaveMap. The script host goes
        // before the scripting it runs on, and the services go before the driver that their images
        // came from.
        services_->engine.ChangeMap("");
        services_->gameScript.reset();
        FinishScripting();
        services_.reset();
        UnloadVideoDriver();
        LeaveDirectory();
    }

    void Write(const std::string& path, const std::string& text) {
        // Binary mode keeps line ends as given. The temporary stream closes at the end of the
        // statement, so the file is complete before a script host opens it.
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    void WriteMap(const std::string& name, const MapPlan& plan) {
        fixture::WriteBytes((root_ / "maps" / name).string(), plan.Build());
    }
    // Runs `source` as the game script; false when it could not run.
    bool RunGame(const std::string& source) {
        Write("scripts/game.js", source);
        // Each call starts with a fresh host, so globals and a stopped state from an earlier
        // script do not carry over. The host is stored before the script runs because the callback
        // in Links() must already find it when the script calls ChangeMap.
        services_->gameScript = std::make_unique<SpiderMonkeyHost>();
        return LoadAndRun(*services_->gameScript, "scripts/game.js",
                          services_->files.OpenScriptFile("scripts/game.js"));
    }
    std::string Error() { return services_->gameScript->Error().message; }
    // Evaluates `expression` in the game script and gives the result as text.
    std::string Eval(const std::string& expression) {
        // Runs in the same host as the source given to RunGame, so its globals, such as `before`
        // or `seen`, can be read here, and natives act on the current map.
        return EvalInHost(*services_->gameScript, expression);
    }
    // Screen pixels as the driver holds them.
    std::vector<RGBA> Screen() {
        // The pixels are copied row by row into a vector, so pixel (x, y) is at y * 320 + x, and
        // they remain valid after the grabbed image is destroyed.
        Image grab = video::GrabImage(0, 0, 320, 240);
        std::vector<RGBA> pixels(320 * 240);
        const RGBA* locked = video::LockImage(grab);
        if (locked)
            std::copy(locked, locked + pixels.size(), pixels.begin());
        video::UnlockImage(grab);
        video::DestroyImage(grab);
        return pixels;
    }

    fs::path root_;
    std::unique_ptr<MapServices> services_;
};

} // namespace

TEST_F(GameMap, ArgumentCountsAreChecked) {
    // Each call passes exactly one argument too few, for example GetTile with 2 of its 3, so the
    // number in the message is also the smallest count that is accepted. No map is loaded, so the
    // count must be checked without needing one.
    const char* cases[][2] = {
        {"ChangeMap()", "ChangeMap called with less than 1 parameters"},
        {"GetTile(1, 2)", "GetTile called with less than 3 parameters"},
        {"SetTile(1, 2, 3)", "SetTile called with less than 4 parameters"},
        {"SetLayerVisible(0)", "SetLayerVisible called with less than 2 parameters"},
        {"IsLayerVisible()", "IsLayerVisible called with less than 1 parameters"},
        {"SetColorMask(0)", "SetColorMask called with less than 2 parameters"},
        {"AddFrameHook(1)", "AddFrameHook called with less than 2 parameters"},
        {"RemoveFrameHook()", "RemoveFrameHook called with less than 1 parameters"},
        {"AddPartyCharacter()", "AddPartyCharacter called with less than 1 parameters"},
        {"SetPersonMode('a')", "SetPersonMode called with less than 2 parameters"},
        {"QueueCommand('a', 1)", "QueueCommand called with less than 3 parameters"},
        {"ClearCommandQueue()", "ClearCommandQueue called with less than 1 parameters"},
        {"SetDoodadFrame()", "SetDoodadFrame called with less than 1 parameters"},
        {"SetDoodadObstructive()", "SetDoodadObstructive called with less than 1 parameters"},
        {"BindKey(1)", "BindKey called with less than 2 parameters"},
        {"UnbindKey()", "UnbindKey called with less than 1 parameters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // The result is not asserted because the script is meant to stop; the next two checks look
        // at the host's state instead.
        RunGame(std::string(c[0]) + ";");
        EXPECT_TRUE(services_->gameScript->Stopped());
        EXPECT_EQ(Error(), c[1]);
    }
}

TEST_F(GameMap, TilesAndLayersReadZeroWithoutAMapOrOutsideIt) {
    MapPlan plan;
    // Cells are stored row by row: in this 3 × 2 layer (2, 0) is index 2 and (1, 1) is index 1 * 3
    // + 1 = 4.
    plan.AddLayer(3, 2, 1).cells = {0, 1, 2, 1, 1, 1};
    plan.AddLayer(3, 2, 0).flags = 1;
    plan.tileset = fixture::PlainTiles(3);
    WriteMap("m.rmp", plan);
    // The first two lines run before any map is loaded: reads must give 0, and writes must pass
    // without stopping the script, or ChangeMap would not be reached.
    ASSERT_TRUE(RunGame("var before = [GetTile(0, 0, 0), IsLayerVisible(0)];\n"
                        "SetTile(0, 0, 0, 5); SetLayerVisible(0, true);\n"
                        "ChangeMap('m.rmp');\n"));
    EXPECT_EQ(Eval("before.join()"), "0,0");
    EXPECT_EQ(Eval("GetTile(2, 0, 0)"), "2");
    // The native answers with the numbers 1 and 0, not with a JavaScript boolean.
    EXPECT_EQ(Eval("typeof IsLayerVisible(0)"), "number");
    EXPECT_EQ(Eval("[IsLayerVisible(0), IsLayerVisible(1), IsLayerVisible(9)].join()"), "1,0,0");
    // 7 is beyond the three tiles of the tileset; SetTile stores it all the same, and only the
    // cell's position is checked.
    EXPECT_EQ(Eval("SetTile(1, 1, 0, 7), GetTile(1, 1, 0)"), "7");
    // Column and row are checked separately, not just the flat index: (3, 0) would be index 3, the
    // cell at (0, 1), which holds 1 and not 0. The map has layers 0 and 1, so 2 and -1 are both
    // outside.
    EXPECT_EQ(Eval("[GetTile(3, 0, 0), GetTile(0, -1, 0), GetTile(0, 0, 2), GetTile(0, 0, -1)]"
                   ".join()"),
              "0,0,0,0");
    Eval("SetTile(3, 0, 0, 9); SetTile(0, 0, 5, 9); SetLayerVisible(7, true)");
    // Only the 7 at index 4 differs from the plan, so the three writes outside the map changed
    // nothing. An unchecked column 3 would have put 9 at index 3.
    EXPECT_EQ(services_->engine.GetMap().Layer(0).Cells(),
              (std::vector<int32_t>{0, 1, 2, 1, 7, 1}));
    // Both layers switch: a non-empty string counts as true and shows layer 1, an empty one counts
    // as false and hides layer 0.
    Eval("SetLayerVisible(1, 'yes'); SetLayerVisible(0, '')");
    EXPECT_EQ(Eval("[IsLayerVisible(0), IsLayerVisible(1)].join()"), "0,1");
    // An object counts as false here, although JavaScript itself treats it as true. Layer 1 was
    // visible just before, so the 0 below comes from this call.
    Eval("SetLayerVisible(1, {})");
    EXPECT_EQ(Eval("IsLayerVisible(1)"), "0");
    EXPECT_TRUE(services_->messages.empty());
}

TEST_F(GameMap, MapScriptsEnterLeaveAndMayChangeMapsFromTheirOwnFunctions) {
    MapPlan first;
    first.AddLayer(4, 4, 0);
    first.tileset = fixture::PlainTiles(2);
    first.script = "first.js";
    // The trigger lies on the tile where the party enters, so updates fire it without any walking.
    first.AddTrigger(0, 0, 0, "Step");
    WriteMap("first.rmp", first);
    // The second map is a copy without the trigger. The entity count is a field of its own in the
    // plan and has to be reset together with the list.
    MapPlan second = first;
    second.script = "second.js";
    second.entities.clear();
    second.entityCount = 0;
    WriteMap("second.rmp", second);
    // Step goes on after ChangeMap and creates an array, which needs its script context to be
    // alive still. Freeing the old map script inside ChangeMap would break this statement.
    Write("scripts/first.js", "function EnterMap() { SetTile(1, 1, 0, 1); }\n"
                              "function LeaveMap() { log.push('leave first'); }\n"
                              "function Step() { ChangeMap('second.rmp'); var x = [1, 2]; }\n"
                              "var log = [];\n");
    // The person named does not exist, so the command must be dropped quietly; a report would show
    // up in the check on messages at the end.
    Write("scripts/second.js",
          "function EnterMap() { QueueCommand('nobody', WALK_EAST, true); }\n");
    // The hook is added before any map is loaded and belongs to the game script, so it outlives
    // the map changes: with interval 2, two updates give one call.
    ASSERT_TRUE(RunGame("var seen = 0; function Hook() { seen++; }\n"
                        "AddFrameHook(2, 'Hook');\n"
                        "ChangeMap('first.rmp');\n"));
    // The layer was filled with 0, so a 1 can only come from the SetTile in EnterMap.
    EXPECT_EQ(Eval("GetTile(1, 1, 0)"), "1"); // EnterMap ran
    // The trigger's function ends its own map script; it finishes first.
    Eval("UpdateMap(); UpdateMap();");
    EXPECT_EQ(services_->engine.GetMap().ScriptName(), "second.js");
    EXPECT_TRUE(services_->engine.IsMapLoaded());
    EXPECT_EQ(Eval("seen"), "1");
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // message to index.
    EXPECT_TRUE(services_->messages.empty()) << services_->messages[0];
}

TEST_F(GameMap, MissingOrFailingMapScriptsAreReported) {
    MapPlan plan;
    plan.AddLayer(2, 2, 0);
    plan.tileset = fixture::PlainTiles(1);
    plan.script = "absent.js";
    WriteMap("absent.rmp", plan);
    // A failed map change does not stop the calling script: the game script still runs to its end,
    // and the failure arrives through ExitWithMessage.
    ASSERT_TRUE(RunGame("ChangeMap('absent.rmp');"));
    // The script host reports the missing file itself; the map does not
    // count as loaded.
    ASSERT_EQ(services_->messages.size(), 1u);
    EXPECT_NE(services_->messages[0].find("scripts/absent.js not found"), std::string::npos);
    EXPECT_EQ(Eval("GetTile(0, 0, 0)"), "0");
    EXPECT_FALSE(services_->engine.IsMapLoaded());
}

TEST_F(GameMap, FrameIsDrawnPixelByPixel) {
    MapPlan plan;
    // 30 cells of 8 pixels make a map 240 pixels square: exactly as high as the 320 × 240 screen,
    // but 80 pixels narrower.
    plan.AddLayer(30, 30, 1);
    plan.layers[0].cells[0] = 2;
    plan.layers[0].cells[1] = 200;      // not in the tileset: drawn as nothing
    plan.AddLayer(30, 30, 0).flags = 1; // invisible: tiles not drawn
    plan.tileset = fixture::PlainTiles(3, 8);
    // The person stands on layer 1, the invisible one. Hiding a layer drops its tiles but not its
    // sprites, so the dot must still appear.
    plan.AddPerson(20, 20, 1, "Dot", "dot.rss");
    WriteMap("draw.rmp", plan);
    // A 2 × 2 red sprite whose base centre is its bottom-right pixel.
    Spriteset dot;
    dot.SetFrameSize(2, 2);
    // With the base centre at pixel (1, 1) of the frame, a person at (20, 20) covers columns and
    // rows 19 and 20.
    dot.SetBase({1, 1, 1, 1});
    // Every one of the eight directions gets the same single red frame, so the picture does not
    // depend on which way the person faces.
    dot.Directions().resize(8);
    for (auto& direction : dot.Directions()) {
        direction.emplace_back(2, 2, 8);
        for (int i = 0; i < 4; ++i)
            direction.back().Pixels()[i] = RGBA{255, 0, 0, 255};
    }
    // The spriteset must be on disk before the script enters the map, because the map's person
    // names it.
    ASSERT_TRUE(dot.Save((root_ / "spritesets" / "dot.rss").string()));
    ASSERT_TRUE(RunGame("ChangeMap('draw.rmp'); RenderMap();"));
    ASSERT_TRUE(services_->messages.empty()) << services_->messages[0];

    // This picture is in map coordinates and is built up in drawing order, later blocks
    // overwriting earlier ones: tile 1 everywhere, then the two special cells, then the sprite.
    std::vector<RGBA> expected(320 * 240, OpaqueBlack);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x) // the map is 240 pixels wide
            expected[y * 320 + x] = RGBA{1, 1, 1, 255};
    // Cell 0 shows tile 2 in columns 0 to 7; cell 1 holds the missing tile 200 and leaves columns
    // 8 to 15 black.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            expected[y * 320 + x] = x < 8 ? RGBA{2, 2, 2, 255} : OpaqueBlack;
    for (int y = 19; y <= 20; ++y)
        for (int x = 19; x <= 20; ++x)
            expected[y * 320 + x] = RGBA{255, 0, 0, 255};
    // The map is narrower than the screen: its right edge lines up with the
    // screen's, so everything is shifted right by 80.
    std::vector<RGBA> shifted(320 * 240, OpaqueBlack);
    // Map column 0 lands on screen column 80 and column 239 on 319; screen columns 0 to 79 keep
    // the black they were filled with.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x)
            shifted[y * 320 + x + 80] = expected[y * 320 + x];
    std::vector<RGBA> screen = Screen();
    // Differences are counted so that a bad frame gives one failure with its size, not one for
    // each of 76,800 pixels.
    int wrong = 0;
    for (size_t i = 0; i < screen.size(); ++i)
        wrong += screen[i] != shifted[i];
    EXPECT_EQ(wrong, 0);
    // The sprite's top-left pixel, map (19, 19), checked by itself at screen column 19 + 80 = 99,
    // independently of the picture built above.
    EXPECT_EQ(screen[19 * 320 + 99], (RGBA{255, 0, 0, 255}));
}

TEST_F(GameMap, MapScriptsThatChangeMapsForEverDoNotFault) {
    MapPlan plan;
    plan.AddLayer(2, 2, 0);
    plan.tileset = fixture::PlainTiles(1);
    plan.script = "again.js";
    WriteMap("again.rmp", plan);
    // Every EnterMap is still running when it starts the next change, so the nesting grows by one
    // each time and no call would ever return unless the engine stopped it.
    Write("scripts/again.js", "function EnterMap() { ChangeMap('again.rmp'); }\n");
    // The result is left unchecked: what matters is that the call returns at all and what was
    // reported.
    RunGame("ChangeMap('again.rmp');");
    // One report for the whole chain: the outer changes that unwind after the deepest one is
    // refused must not add messages of their own.
    ASSERT_EQ(services_->messages.size(), 1u);
    EXPECT_EQ(services_->messages[0], "Error: Map changes nested too deeply at 'again.rmp'");
}
