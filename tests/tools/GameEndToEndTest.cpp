// A whole game made with the tools only (map from Tiled, spriteset from a
// sheet, everything packed into the game's package) played by the real
// engine; captured frames compared pixel by pixel.
#include "Fixtures.h"
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "common/Surface.h"
#include "startup/RunTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
    RunTree tree("tools-game");
    tree.WriteEngineIni("headless.so");
    std::string sources = ScratchDir("game-sources");
    std::string game = tree.Path("games/town");

    Picture tiles(64, 16);
    const RGBA colours[4] = {Blue, Red, Yellow, Green};
    for (int t = 0; t < 4; ++t)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                tiles.At(t * 16 + x, y) = colours[t];
    SavePng(sources + "/tiles.png", tiles);
    std::string text = TownMap().dump();
    WriteBytes(sources + "/town.tmj", std::vector<uint8_t>(text.begin(), text.end()));
    // a sheet of one 16 x 16 frame for each of four rows; magenta is transparent
    Picture sheet(16, 64, RGBA{255, 0, 255, 255});
    for (int y = 0; y < 64; ++y)
        for (int x = 2; x < 14; ++x)
            sheet.At(x, y) = White;
    SavePng(sources + "/hero.png", sheet);

    WriteBytes(game + "/game.inf", {});
    tree.Write("games/town/game.inf", "name=Town\nscript=game.js\n");
    WriteBytes(game + "/scripts/game.js", {});
    tree.Write("games/town/scripts/game.js", "var updates = 0;\n"
                                             "function Count() { if (++updates == 14) Exit(); }\n"
                                             "function game() {\n"
                                             "  AddPartyCharacter('hero.rss');\n"
                                             "  ChangeMap('town.rmp');\n"
                                             "  AddFrameHook(1, 'Count');\n"
                                             "  MapEngine();\n"
                                             "}\n");
    RunTree::Shell("mkdir -p '" + game + "/maps' '" + game + "/spritesets'");
    ToolResult r = RunTool("mapimport", {sources + "/town.tmj", game + "/maps/town.rmp"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunTool("spriteimport", {"--frame", "16x16", "--transparent", "FF00FF",
                                 sources + "/hero.png", game + "/spritesets/hero.rss"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunTool("tpkpack", {game});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only game.inf and the package are left.
    RunTree::Shell("rm -rf '" + game + "/maps' '" + game + "/spritesets' '" + game + "/scripts'");
    ASSERT_EQ(ListDir(game), (std::vector<std::string>{"game.inf", "town.tpk"}));

    RunTree::Shell("mkdir -p '" + tree.Path("frames") + "'");
    EngineRun run = tree.Run("TALVEX_CAPTURE_DIR='" + tree.Path("frames") + "'", "", "-game town");
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    for (int frame : {1, 6, 7, 12, 13}) {
        SCOPED_TRACE(frame);
        char name[40];
        std::snprintf(name, sizeof name, "frames/frame-%06d.png", frame);
        EXPECT_EQ(Differences(tree.Path(name), ExpectedFrame(frame - 1)), 0);
    }
}

} // namespace
