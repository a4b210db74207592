// The development mode through the real engine: F5 reloads the game from
// its files wherever the game waits, and a map whose file changes while it
// runs is read again in place. The engine's standard error is read while it
// runs, so the test changes the game's files at a known point: the game
// logs a line, then spins (without letting the virtual clock move) until
// the test writes save/go.
#include "common/PngWriter.h"
#include "common/Spriteset.h"
#include "support/EngineTree.h"
#include "support/MapFixture.h"
#include "support/Scratch.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::test;

namespace {

const std::string WaitForGo =
    "  for (var i = 0; i < 200000 && !OpenFile('go').read('go', 0); i++);\n";

// Runs ./engine like EngineTree::Run, calling `onLine` with each line of
// standard error as it arrives; returns all of it.
std::string RunWatching(EngineTree& tree, const std::string& arguments,
                        const std::function<void(const std::string&)>& onLine) {
    std::string command = "cd '" + tree.Root() +
                          "' && env -u DISPLAY -u WAYLAND_DISPLAY TALVEX_CLOCK=virtual "
                          "TALVEX_INPUT=keys.txt SDL_AUDIODRIVER=dummy timeout 120 ./engine " +
                          arguments + " 2>&1 >/dev/null </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "<no engine>";
    std::string all, line;
    int c;
    while ((c = std::fgetc(pipe)) != EOF) {
        all += static_cast<char>(c);
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        onLine(line);
        line.clear();
    }
    pclose(pipe);
    return all;
}

// Replaces a file the way editors save: a new file renamed over the old.
void Replace(EngineTree& tree, const std::string& path, const std::string& bytes) {
    tree.WriteFile(path + ".new", bytes);
    std::filesystem::rename(std::filesystem::path(tree.Root()) / (path + ".new"),
                            std::filesystem::path(tree.Root()) / path);
}

std::string Text(const fixture::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A 20 × 15 map of tile 0 with one person, and its script.
fixture::Bytes LiveMap(unsigned cornerTile, unsigned personX) {
    fixture::MapPlan plan;
    plan.AddLayer(20, 15, 0);
    plan.layers[0].cells[0] = cornerTile;
    plan.startX = 100;
    plan.startY = 100;
    plan.script = "live.js";
    plan.tileset = fixture::PlainTiles(2);
    plan.AddPerson(personX, 60, 0, "walker", "square.rss");
    return plan.Build();
}

// The same map made in Tiled (JSON), its tiles in maps/tiles.png.
std::string LiveTiledMap(unsigned cornerTile, unsigned personX) {
    std::string cells;
    for (int i = 0; i < 300; ++i)
        cells += (i ? "," : "") + std::to_string(i == 0 ? cornerTile + 1 : 1);
    auto object = [](int id, const std::string& kind, unsigned x, unsigned y,
                     const std::string& properties) {
        return "{\"id\":" + std::to_string(id) + ",\"name\":\"walker\",\"type\":\"" + kind +
               "\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
               ",\"point\":true,\"properties\":[" + properties + "]}";
    };
    return "{\"orientation\":\"orthogonal\",\"width\":20,\"height\":15,\"tilewidth\":16,"
           "\"tileheight\":16,\"properties\":[{\"name\":\"script\",\"type\":\"string\","
           "\"value\":\"live.js\"}],\"tilesets\":[{\"firstgid\":1,\"name\":\"t\",\"image\":"
           "\"tiles.png\",\"imagewidth\":32,\"imageheight\":16,\"tilewidth\":16,"
           "\"tileheight\":16,\"tilecount\":2,\"columns\":2}],\"layers\":[{\"type\":"
           "\"tilelayer\",\"name\":\"ground\",\"width\":20,\"height\":15,\"data\":[" +
           cells + "]},{\"type\":\"objectgroup\",\"name\":\"things\",\"objects\":[" +
           object(1, "start", 100, 100, "") + "," +
           object(2, "person", personX, 60,
                  "{\"name\":\"spriteset\",\"type\":\"string\",\"value\":\"square.rss\"}") +
           "]}]}";
}

void WriteSquare(EngineTree& tree, const std::string& path) {
    Spriteset spriteset;
    spriteset.SetFrameSize(16, 16);
    spriteset.SetBase({0, 0, 15, 15});
    spriteset.Directions().resize(8);
    for (auto& direction : spriteset.Directions())
        direction.emplace_back(16, 16, 8);
    std::filesystem::create_directories(
        std::filesystem::path(tree.Root() + "/" + path).parent_path());
    ASSERT_TRUE(spriteset.Save(tree.Root() + "/" + path));
}

// F5 ends the game wherever it waits and starts it again from the files as
// they are then; with the mode off F5 is just a key.
TEST(DevMode, F5ReloadsTheGameFromItsFiles) {
    struct Case {
        const char* what;
        std::string arguments;
        std::string ini;  // added to engine.ini
        std::string wait; // what the first version does when F5 comes
        bool reloads;
    };
    const std::string getKey = "  console.log('key', GetKey());\n";
    std::vector<Case> cases = {
        {"-dev, in GetKey", "-game play -dev", "", getKey, true},
        {"[Game] Dev=1, in GetKey", "-game play", "[Game]\nDev=1\n", getKey, true},
        {"-dev before -game", "-dev -game play", "", getKey, true},
        {"in a script loop", "-game play -dev", "", "  while (true) Delay(10);\n", true},
        {"in a menu", "-game play -dev", "",
         "  var m = Menu(); m.addItem('a'); console.log('menu', m.executeVertical(0, 0, 80, 40, "
         "16));\n",
         true},
        {"in the map engine", "-game play -dev", "",
         "  ChangeMap('live.rmp'); MapEngine(); console.log('map engine ended');\n", true},
        {"off", "-game play", "", getKey, false},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.WriteFile("engine.ini", "[Video]\nDriver=headless.so\n" + c.ini);
        tree.WriteFile("keys.txt", "1000 press F5\n");
        tree.WriteGame("play", {{"game.inf", "script=main.js\n"},
                                {"scripts/main.js", "function game() {\n"
                                                    "  console.log('version 1');\n" +
                                                        WaitForGo + c.wait + "}\n"},
                                {"scripts/live.js", ""},
                                {"maps/live.rmp", Text(LiveMap(0, 40))}});
        WriteSquare(tree, "games/play/spritesets/square.rss");
        std::string log = RunWatching(tree, c.arguments, [&](const std::string& line) {
            if (line.find("version 1") == std::string::npos)
                return;
            // The second version only logs.
            Replace(tree, "games/play/scripts/main.js",
                    "function game() { console.log('version 2'); }\n");
            tree.WriteFile("games/play/save/go", "go=1\n");
        });
        SCOPED_TRACE(c.what);
        EXPECT_NE(log.find("scripts/main.js:2: version 1\n"), std::string::npos) << log;
        if (c.reloads) {
            EXPECT_NE(log.find("Reloading the game (F5)\nscripts/main.js:1: version 2\n"),
                      std::string::npos)
                << log;
            EXPECT_EQ(log.find("map engine ended"), std::string::npos) << log;
            EXPECT_EQ(log.find("menu"), std::string::npos) << log;
        } else {
            EXPECT_NE(log.find("key 6\n"), std::string::npos) << log;
            EXPECT_EQ(log.find("version 2"), std::string::npos) << log;
        }
    }
}

// A map whose file changes is read again at the next update: the tile and
// the person come from the new file, the party stays where it was, and the
// map script runs again. A file that cannot be read leaves the running map.
TEST(DevMode, AChangedMapIsReadAgainInPlace) {
    struct Case {
        const char* what;
        std::string arguments;
        std::string map; // its name in maps/
        std::string oldMap, newMap;
        std::string expected;
        size_t enters; // how often EnterMap ran
    };
    const std::string rmp0 = Text(LiveMap(0, 40)), rmp1 = Text(LiveMap(1, 90));
    std::vector<Case> cases = {
        {"changed", "-game play -dev", "live.rmp", rmp0, rmp1, "after 1 90 40 50\n", 2},
        {"broken", "-game play -dev", "live.rmp", rmp0, "not a map",
         "maps/live.rmp changed but cannot be read; the map runs on unchanged\n"
         "scripts/main.js:9: after 0 40 40 50\n",
         1},
        {"off", "-game play", "live.rmp", rmp0, rmp1, "after 0 40 40 50\n", 1},
        {"Tiled map changed", "-game play -dev", "live.tmj", LiveTiledMap(0, 40),
         LiveTiledMap(1, 90), "after 1 90 40 50\n", 2},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.WriteGame("play",
                       {{"game.inf", "script=main.js\n"},
                        {"scripts/main.js", "function game() {\n"
                                            "  AddPartyCharacter('square.rss');\n"
                                            "  ChangeMap('" +
                                                c.map +
                                                "');\n"
                                                "  SetPartyPosition(40, 50);\n"
                                                "  UpdateMap();\n"
                                                "  console.log('ready');\n" +
                                                WaitForGo +
                                                "  UpdateMap();\n"
                                                "  console.log('after', GetTile(0, 0, 0), "
                                                "GetPersonX(0), GetPartyX(), GetPartyY());\n"
                                                "}\n"},
                        {"scripts/live.js", "function EnterMap() { console.log('enter'); }\n"},
                        {"maps/" + c.map, c.oldMap}});
        WriteSquare(tree, "games/play/spritesets/square.rss");
        std::vector<RGBA> tiles(32 * 16, RGBA{0, 0, 0, 255});
        ASSERT_TRUE(WritePng(tree.Root() + "/games/play/maps/tiles.png", 32, 16, tiles));
        std::string log = RunWatching(tree, c.arguments, [&](const std::string& line) {
            if (line.find("ready") == std::string::npos)
                return;
            Replace(tree, "games/play/maps/" + c.map, c.newMap);
            tree.WriteFile("games/play/save/go", "go=1\n");
        });
        SCOPED_TRACE(c.what);
        EXPECT_NE(log.find(c.expected), std::string::npos) << log;
        size_t enters = 0;
        for (size_t at = log.find("enter"); at != std::string::npos; at = log.find("enter", at + 1))
            ++enters;
        EXPECT_EQ(enters, c.enters) << log;
    }
}

} // namespace
