// A whole game made with the tools only (map from Tiled, spriteset from a
// sheet, everything packed into the game's package) played by the real
// engine; captured frames compared pixel by pixel.
#include "Fixtures.h"
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "common/Surface.h"
#include "common/tiled/TiledImport.h"
#include "shell/GameFiles.h"
#include "shell/GameTiledFiles.h"
#include "support/EngineTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace talvex;
using namespace talvex::tiled;
using namespace talvex::shell;
using namespace talvex::test;

using nlohmann::json;

namespace {

constexpr RGBA Blue{0, 0, 160, 255};
constexpr RGBA Red{200, 0, 0, 255};
constexpr RGBA Yellow{220, 220, 0, 255};
constexpr RGBA Green{0, 200, 0, 255};
constexpr RGBA White{255, 255, 255, 255};

json Property(const std::string& name, const std::string& type, json value) {
    return json{{"name", name}, {"type", type}, {"value", value}};
}

// 20 x 15 tiles of 16 x 16: a checkerboard of blue and an animated red
// tile (red 100 ms, yellow 100 ms), and a hidden layer of green over it.
json TownMap() {
    std::vector<int> ground, hidden(300, 4);
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 20; ++column)
            ground.push_back((row + column) % 2 ? 2 : 1);
    json tileset{
        {"firstgid", 1},
        {"name", "town"},
        {"image", "tiles.png"},
        {"tilewidth", 16},
        {"tileheight", 16},
        {"tilecount", 4},
        {"columns", 4},
        {"tiles", json::array({json{
                      {"id", 1},
                      {"animation", json::array({json{{"tileid", 1}, {"duration", 100}},
                                                 json{{"tileid", 2}, {"duration", 100}}})}}})}};
    json start{
        {"id", 1},       {"type", "start"},
        {"x", 160},      {"y", 120},
        {"point", true}, {"properties", json::array({Property("direction", "string", "south")})}};
    return json{{"orientation", "orthogonal"},
                {"width", 20},
                {"height", 15},
                {"tilewidth", 16},
                {"tileheight", 16},
                {"tilesets", json::array({tileset})},
                {"layers", json::array({json{{"type", "tilelayer"},
                                             {"name", "ground"},
                                             {"width", 20},
                                             {"height", 15},
                                             {"data", ground}},
                                        json{{"type", "objectgroup"},
                                             {"name", "things"},
                                             {"objects", json::array({start})}},
                                        json{{"type", "tilelayer"},
                                             {"name", "hidden"},
                                             {"visible", false},
                                             {"width", 20},
                                             {"height", 15},
                                             {"data", hidden}}})}};
}

// The four tiles of TownMap in a row: blue, red, yellow, green.
void SaveTiles(const std::string& path) {
    Picture tiles(64, 16);
    const RGBA colours[4] = {Blue, Red, Yellow, Green};
    for (int t = 0; t < 4; ++t)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                tiles.At(t * 16 + x, y) = colours[t];
    SavePng(path, tiles);
}

// A sheet of one 16 x 16 frame for each of four rows; magenta is transparent.
void SaveHeroSheet(const std::string& path) {
    Picture sheet(16, 64, RGBA{255, 0, 255, 255});
    for (int y = 0; y < 64; ++y)
        for (int x = 2; x < 14; ++x)
            sheet.At(x, y) = White;
    SavePng(path, sheet);
}

Picture ExpectedFrame(int updates) {
    Picture picture(320, 240);
    RGBA animated = (updates / 6) % 2 ? Yellow : Red;
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 20; ++column)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    picture.At(column * 16 + x, row * 16 + y) =
                        (row + column) % 2 ? animated : Blue;
    // the hero: default base (4, 12)-(12, 16), centred on the start point
    for (int y = 0; y < 16; ++y)
        for (int x = 2; x < 14; ++x)
            picture.At(160 - 8 + x, 120 - 14 + y) = White;
    return picture;
}

int Differences(const std::string& path, const Picture& expected) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    Surface surface;
    if (!file || !surface.Load(file.get()) || surface.Width() != 320 || surface.Height() != 240)
        return -1;
    int wrong = 0;
    for (int i = 0; i < 320 * 240; ++i)
        wrong += surface.Pixels()[i] != expected.pixels[i];
    return wrong;
}

TEST(GameEndToEnd, AGameMadeWithTheToolsPlaysFromItsPackage) {
    EngineTree tree("tools-game", TreeLayout::Bare());
    tree.WriteEngineIni("headless.so");
    std::string sources = ScratchDir("game-sources");
    std::string game = tree.Path("games/town");

    SaveTiles(sources + "/tiles.png");
    std::string text = TownMap().dump();
    WriteBytes(sources + "/town.tmj", std::vector<uint8_t>(text.begin(), text.end()));
    SaveHeroSheet(sources + "/hero.png");

    // tests/games/town: game.inf and the script; its map and hero come
    // from the tools below.
    tree.CopyTestGame("town");
    Shell("mkdir -p '" + game + "/maps' '" + game + "/spritesets'");
    ToolResult r = RunTool("mapimport", {sources + "/town.tmj", game + "/maps/town.rmp"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunTool("spriteimport", {"--frame", "16x16", "--transparent", "FF00FF",
                                 sources + "/hero.png", game + "/spritesets/hero.rss"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunTool("tpkpack", {game});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only game.inf and the package are left.
    Shell("rm -rf '" + game + "/maps' '" + game + "/spritesets' '" + game + "/scripts'");
    ASSERT_EQ(ListDir(game), (std::vector<std::string>{"game.inf", "town.tpk"}));

    Shell("mkdir -p '" + tree.Path("frames") + "'");
    EngineRun run = tree.Run("-game town", "TALVEX_CAPTURE_DIR='" + tree.Path("frames") + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    for (int frame : {1, 6, 7, 12, 13}) {
        SCOPED_TRACE(frame);
        char name[40];
        std::snprintf(name, sizeof name, "frames/frame-%06d.png", frame);
        EXPECT_EQ(Differences(tree.Path(name), ExpectedFrame(frame - 1)), 0);
    }
}

// The tiles, the Tiled map and the hero of the game above, written into
// the game's folder as a game that loads its Tiled map itself keeps them.
void WriteTiledGame(EngineTree& tree, const std::string& game, const std::string& map) {
    Shell("mkdir -p '" + game + "/maps' '" + game + "/spritesets' '" + game + "/scripts'");
    SaveTiles(game + "/maps/tiles.png");
    std::string text = TownMap().dump();
    WriteBytes(game + "/maps/town.tmj", std::vector<uint8_t>(text.begin(), text.end()));
    json broken = TownMap();
    broken["tilesets"][0] = json{{"firstgid", 1}, {"source", "gone.tsj"}};
    text = broken.dump();
    WriteBytes(game + "/maps/broken.tmj", std::vector<uint8_t>(text.begin(), text.end()));
    std::string sheetPath = ScratchDir("tiled-hero") + "/hero.png";
    SaveHeroSheet(sheetPath);
    ToolResult r = RunTool("spriteimport", {"--frame", "16x16", "--transparent", "FF00FF",
                                            sheetPath, game + "/spritesets/hero.rss"});
    ASSERT_EQ(r.status, 0) << r.err;
    tree.WriteFile("games/town/game.inf", "name=Town\nscript=game.js\n");
    // A map that fails to load ends the game with the load's message.
    tree.WriteFile("games/town/scripts/game.js",
                   "var updates = 0;\n"
                   "function Count() { if (++updates == 14) Exit(); }\n"
                   "function game() {\n"
                   "  AddPartyCharacter('hero.rss');\n"
                   "  ChangeMap('" +
                       map + "');\n" +
                       (map == "broken.tmj" ? ""
                                            : "  AddFrameHook(1, 'Count');\n"
                                              "  MapEngine();\n") +
                       "}\n");
}

// ChangeMap reads a Tiled map itself, with its tileset image, from disk or
// from the game's package; a map the converter refuses is a map-load error
// with the converter's reason.
TEST(GameEndToEnd, ChangeMapReadsTiledMapsWithoutTheImportStep) {
    struct Case {
        const char* what;
        bool packed;
        std::string map;
        std::string error; // in standard error; empty: the map plays
    } cases[] = {
        {"from disk", false, "town.tmj", ""},
        {"from the package", true, "town.tmj", ""},
        {"refused", false, "broken.tmj",
         "scripts/game.js:5: Error: Could not load map 'broken.tmj': tileset maps/gone.tsj "
         "cannot be read\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineTree tree(std::string("tools-tiled-") + std::to_string(&c - cases),
                        TreeLayout::Bare());
        tree.WriteEngineIni("headless.so");
        std::string game = tree.Path("games/town");
        WriteTiledGame(tree, game, c.map);
        if (c.packed) {
            ToolResult r = RunTool("tpkpack", {game});
            ASSERT_EQ(r.status, 0) << r.err;
            Shell("rm -rf '" + game + "/maps' '" + game + "/spritesets' '" + game + "/scripts'");
        }
        Shell("mkdir -p '" + tree.Path("frames") + "'");
        // Presses a key to leave the exit message of a refused map.
        tree.WriteFile("keys.txt", "3000 press ENTER\n");
        EngineRun run =
            tree.Run("-game town", "TALVEX_CAPTURE_DIR='" + tree.Path("frames") +
                                       "' TALVEX_INPUT='" + tree.Path("keys.txt") + "'");
        EXPECT_EQ(run.status, 0) << run.errors;
        if (!c.error.empty()) {
            EXPECT_EQ(run.errors, c.error);
            continue;
        }
        EXPECT_EQ(run.errors, "");
        for (int frame : {1, 6, 7, 12, 13}) {
            SCOPED_TRACE(frame);
            char name[40];
            std::snprintf(name, sizeof name, "frames/frame-%06d.png", frame);
            EXPECT_EQ(Differences(tree.Path(name), ExpectedFrame(frame - 1)), 0);
        }
    }
}

// What the engine converts is what mapimport writes, byte for byte, read
// from the game's folder or from its package.
TEST(GameEndToEnd, TheEngineConvertsTiledMapsAsMapimportDoes) {
    EngineTree tree("tools-tiled-bytes", TreeLayout::Bare());
    std::string game = tree.Path("games/town");
    WriteTiledGame(tree, game, "town.tmj");
    ToolResult r = RunTool("mapimport", {game + "/maps/town.tmj", game + "/town.rmp"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<uint8_t> written = ReadBytes(game + "/town.rmp");
    r = RunTool("tpkpack", {game, tree.Path("town.tpk")});
    ASSERT_EQ(r.status, 0) << r.err;

    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "package" : "disk");
        GameFiles files;
        std::filesystem::path before = std::filesystem::current_path();
        // Disk names are relative to the game's folder, as in a running game.
        std::filesystem::current_path(packed ? tree.Root() : game);
        bool opened = !packed || files.OpenPackage("town.tpk");
        GameTiledFiles tiled(files);
        std::vector<std::string> warnings;
        Result<std::vector<uint8_t>> rmp =
            ImportTiledMap("maps/town.tmj", tiled, TiledImportOptions(), warnings);
        std::filesystem::current_path(before);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(rmp) << rmp.Error();
        EXPECT_EQ(*rmp, written);
        EXPECT_EQ(tiled.asked, (std::vector<std::string>{"maps/town.tmj", "maps/tiles.png"}));
    }
}

// A 5 x 4 map of blue tiles with a green one in its top-left corner, on a
// 320 x 240 screen: centred when the map asks for it (property `center`) or
// the script does (SetMapCentering), else against the bottom-right corner.
TEST(GameEndToEnd, SmallMapsAreCentredOnRequest) {
    auto smallMap = [](bool center) {
        std::vector<int> cells(20, 1);
        cells[0] = 4;
        json map = TownMap();
        map["width"] = 5;
        map["height"] = 4;
        map["layers"] = json::array({json{{"type", "tilelayer"},
                                          {"name", "ground"},
                                          {"width", 5},
                                          {"height", 4},
                                          {"data", cells}}});
        if (center)
            map["properties"] = json::array({Property("center", "bool", true)});
        return map.dump();
    };
    struct Case {
        const char* what;
        std::string map;
        std::string call;
        int left, top; // where the map's top-left corner lands
    } cases[] = {
        {"map property", "centred.tmj", "", 120, 88},
        {"map property, imported", "centred.rmp", "", 120, 88},
        {"script", "plain.tmj", "SetMapCentering(true);", 120, 88},
        {"script, then off", "plain.tmj", "SetMapCentering(true); SetMapCentering(false);", 240,
         176},
        {"neither", "plain.tmj", "", 240, 176},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineTree tree(std::string("tools-centred-") + std::to_string(&c - cases),
                        TreeLayout::Bare());
        tree.WriteEngineIni("headless.so");
        std::string game = tree.Path("games/small");
        Shell("mkdir -p '" + game + "/maps' '" + game + "/scripts' '" + tree.Path("frames") + "'");
        SaveTiles(game + "/maps/tiles.png");
        for (bool center : {false, true}) {
            std::string text = smallMap(center);
            WriteBytes(game + (center ? "/maps/centred.tmj" : "/maps/plain.tmj"),
                       std::vector<uint8_t>(text.begin(), text.end()));
        }
        ToolResult r =
            RunTool("mapimport", {game + "/maps/centred.tmj", game + "/maps/centred.rmp"});
        ASSERT_EQ(r.status, 0) << r.err;
        tree.WriteFile("games/small/game.inf", "name=Small\nscript=game.js\n");
        tree.WriteFile("games/small/scripts/game.js", "function game() {\n  " + c.call +
                                                          "\n  ChangeMap('" + c.map +
                                                          "');\n  RenderMap();\n"
                                                          "  FlipScreen();\n}\n");
        EngineRun run = tree.Run("-game small", "TALVEX_CAPTURE_DIR='" + tree.Path("frames") + "'");
        EXPECT_EQ(run.status, 0) << run.errors;
        Picture expected(320, 240);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 80; ++x)
                expected.At(c.left + x, c.top + y) = x < 16 && y < 16 ? Green : Blue;
        EXPECT_EQ(Differences(tree.Path("frames/frame-000001.png"), expected), 0);
    }
}

} // namespace
