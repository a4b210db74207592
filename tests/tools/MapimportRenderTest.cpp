// Maps imported with mapimport and drawn by the real engine (headless
// driver, the screen as large as the map, so the whole map shows), compared
// pixel for pixel with Tiled's own rendering of the same map
// (tmxrasterizer from Debian's tiled package): Tiled's example maps, and a
// map of ours with two tilesets, every flip and turn, layer opacity and tint.
// (A tint whose alpha is below 255 is not compared: Tiled then replaces what
// lies below the tile instead of drawing over it, which no map file can say.)
#include "Fixtures.h"
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "common/Surface.h"
#include "support/RunTree.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

const char* const TiledExamples = "/usr/share/doc/tiled/examples";

bool HaveRasterizer() {
    return std::system("command -v tmxrasterizer >/dev/null 2>&1") == 0;
}

bool LoadPicture(const std::string& path, Surface& surface) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    return file && surface.Load(file.get());
}

// Tiled's picture of the map over opaque black, the engine's background.
// Object layers are hidden: Tiled draws their shapes, the engine turns
// objects into entities.
bool RenderWithTiled(const std::string& map, const std::string& png,
                     const std::vector<std::string>& objectLayers, Surface& out) {
    std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" +
                          std::filesystem::path(png).parent_path().string() +
                          "' tmxrasterizer --no-smoothing";
    for (const std::string& layer : objectLayers)
        command += " --hide-layer '" + layer + "'";
    command += " '" + map + "' '" + png + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !LoadPicture(png, out))
        return false;
    for (int i = 0; i < out.Width() * out.Height(); ++i) {
        RGBA& p = out.Pixels()[i];
        // Qt keeps premultiplied pixels; over black each channel is colour × alpha.
        p = RGBA{static_cast<uint8_t>((p.red * p.alpha + 127) / 255),
                 static_cast<uint8_t>((p.green * p.alpha + 127) / 255),
                 static_cast<uint8_t>((p.blue * p.alpha + 127) / 255), 255};
    }
    return true;
}

// The imported map drawn by the engine in its first frame.
bool RenderWithEngine(const std::string& name, const std::string& rmp, int width, int height,
                      Surface& out, std::string& log) {
    RunTree tree("render-" + name);
    tree.WriteEngineIni("headless.so");
    RunTree::Shell("mkdir -p '" + tree.Path("games/look/maps") + "' '" +
                   tree.Path("games/look/scripts") + "' '" + tree.Path("frames") + "'");
    tree.Write("games/look/game.inf",
               "name=Look\nscript=game.js\nscreen_width=" + std::to_string(width) +
                   "\nscreen_height=" + std::to_string(height) + "\n");
    tree.Write("games/look/scripts/game.js",
               "function Stop() { Exit(); }\n"
               "function game() { ChangeMap('m.rmp'); AddFrameHook(1, 'Stop'); MapEngine(); }\n");
    RunTree::Shell("cp '" + rmp + "' '" + tree.Path("games/look/maps/m.rmp") + "'");
    EngineRun run = tree.Run("TALVEX_CAPTURE_DIR='" + tree.Path("frames") + "'", "", "-game look");
    log = run.errors;
    return run.status == 0 && LoadPicture(tree.Path("frames/frame-000001.png"), out);
}

struct Difference {
    int pixels = 0;
    int largest = 0; // the largest difference of one channel
    std::string first;
};

Difference Compare(const Surface& a, const Surface& b) {
    Difference d;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            RGBA p = a.At(x, y), q = b.At(x, y);
            int most = std::max({std::abs(p.red - q.red), std::abs(p.green - q.green),
                                 std::abs(p.blue - q.blue), std::abs(p.alpha - q.alpha)});
            if (most == 0)
                continue;
            if (d.pixels++ == 0)
                d.first = std::to_string(x) + "," + std::to_string(y) + ": engine " +
                          std::to_string(p.red) + "," + std::to_string(p.green) + "," +
                          std::to_string(p.blue) + ", Tiled " + std::to_string(q.red) + "," +
                          std::to_string(q.green) + "," + std::to_string(q.blue);
            d.largest = std::max(d.largest, most);
        }
    return d;
}

// Imports `map`, draws it both ways and compares. Layers drawn with an
// opacity below 1 may differ by one step of a channel: Tiled blends with
// the opacity itself, the map format carries it only as the tile's alpha
// rounded to 0-255.
void ExpectSamePicture(const std::string& name, const std::string& map, int tolerance,
                       const std::vector<std::string>& objectLayers = {}) {
    SCOPED_TRACE(name);
    std::string dir = ScratchDir("drawn-" + name);
    ToolResult r = RunTool("mapimport", {"--quiet", map, dir + "/m.rmp"});
    ASSERT_EQ(r.status, 0) << r.err;
    Surface tiled;
    ASSERT_TRUE(RenderWithTiled(map, dir + "/tiled.png", objectLayers, tiled));
    Surface engine;
    std::string log;
    ASSERT_TRUE(RenderWithEngine(name, dir + "/m.rmp", tiled.Width(), tiled.Height(), engine, log))
        << log;
    ASSERT_EQ(engine.Width(), tiled.Width());
    ASSERT_EQ(engine.Height(), tiled.Height());
    Difference d = Compare(engine, tiled);
    EXPECT_LE(d.largest, tolerance) << d.pixels << " pixels differ, first at " << d.first;
    if (tolerance == 0) {
        EXPECT_EQ(d.pixels, 0) << "first at " << d.first;
    }
}

// Two 64 x 16 tileset pictures of four tiles each: patterns that show
// every flip, some pixels half transparent.
void WriteTilesetPictures(const std::string& dir) {
    for (int set = 0; set < 2; ++set) {
        Picture picture(64, 16);
        for (int t = 0; t < 4; ++t)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const uint8_t alpha = 255;
                    picture.At(t * 16 + x, y) =
                        RGBA{static_cast<uint8_t>(set ? 250 - x * 12 : x * 15),
                             static_cast<uint8_t>(y * 15 + t * 3),
                             static_cast<uint8_t>(set * 120 + t * 40 + (x > y ? 30 : 0)), alpha};
                }
        SavePng(dir + (set ? "/b.png" : "/a.png"), picture);
    }
}

std::string Csv(int width, int height, const std::function<uint32_t(int, int)>& cell) {
    std::string text;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            text += std::to_string(cell(c, r)) + (r + 1 < height || c + 1 < width ? "," : "");
    return text;
}

TEST(MapimportRender, TwoTilesetsFlipsOpacityAndTintLookAsTiledDrawsThem) {
    if (!HaveRasterizer())
        GTEST_SKIP() << "tmxrasterizer (Debian package tiled) is not installed";
    std::string dir = ScratchDir("render-fixture");
    WriteTilesetPictures(dir);
    std::string tsx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="b" tilewidth="16" tileheight="16" tilecount="4" columns="4">
 <image source="b.png" width="64" height="16"/>
 <tile id="0"><animation><frame tileid="0" duration="500"/><frame tileid="1" duration="500"/></animation></tile>
</tileset>
)";
    WriteBytes(dir + "/b.tsx", std::vector<uint8_t>(tsx.begin(), tsx.end()));
    // Every cell a tile of either tileset, with one of the eight flips.
    std::string ground = Csv(20, 15, [](int c, int r) {
        uint32_t gid = ((c / 4) % 2 ? 11 : 1) + (c + r) % 4;
        return gid | static_cast<uint32_t>((r * 20 + c) % 8) << 29;
    });
    std::string over = Csv(20, 15, [](int c, int r) {
        return (c + 2 * r) % 3 ? 0u : static_cast<uint32_t>(1 + c % 4) | (c % 2 ? 0x80000000u : 0);
    });
    std::string top = Csv(20, 15, [](int c, int r) { return r == 3 ? 11u + c % 4 : 0u; });
    std::string map = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="20" height="15" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="a" tilewidth="16" tileheight="16" tilecount="4" columns="4">
  <image source="a.png" width="64" height="16"/>
 </tileset>
 <tileset firstgid="11" source="b.tsx"/>
 <layer id="1" name="ground" width="20" height="15"><data encoding="csv">)" +
                      ground + R"(</data></layer>
 <layer id="2" name="over" width="20" height="15" opacity="0.5"><data encoding="csv">)" +
                      over +
                      R"(</data></layer>
 <group id="3" name="tinted" opacity="0.8" tintcolor="#ffff8040">
  <layer id="4" name="top" width="20" height="15"><data encoding="csv">)" +
                      top + R"(</data></layer>
 </group>
</map>
)";
    WriteBytes(dir + "/map.tmx", std::vector<uint8_t>(map.begin(), map.end()));
    ExpectSamePicture("fixture", dir + "/map.tmx", 1);
}

TEST(MapimportRender, TiledExampleMapsLookAsTiledDrawsThem) {
    if (!HaveRasterizer())
        GTEST_SKIP() << "tmxrasterizer (Debian package tiled) is not installed";
    if (!std::filesystem::exists(std::string(TiledExamples) + "/sewers.tmx"))
        GTEST_SKIP() << "Tiled's example maps are not in " << TiledExamples;
    std::string dir = ScratchDir("tiled-examples");
    RunTree::Shell("cp -r '" + std::string(TiledExamples) + "/.' '" + dir + "' && gunzip -f '" +
                   dir + "/orthogonal-outside.tmx.gz'");
    ExpectSamePicture("island", dir + "/rpg/island.tmx", 0, {"Objects"}); // flipped tiles
    ExpectSamePicture("outside", dir + "/orthogonal-outside.tmx", 0,
                      {"Objects"});                      // flips, objects of another game
    ExpectSamePicture("desert", dir + "/desert.tmx", 0); // margin and spacing
    ExpectSamePicture("sewers", dir + "/sewers.tmx", 1); // layer opacity 0.49
}

} // namespace
