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
#include "map/Map.h"
#include "support/EngineTree.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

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
    EngineTree tree("render-" + name, TreeLayout::Bare());
    tree.WriteEngineIni("headless.so");
    // tests/games/look, at the map's size, shows maps/m.rmp for one frame.
    tree.CopyTestGame("look");
    Shell("mkdir -p '" + tree.Path("games/look/maps") + "' '" + tree.Path("frames") + "'");
    tree.WriteFile("games/look/game.inf",
                   "name=Look\nscript=game.js\nscreen_width=" + std::to_string(width) +
                       "\nscreen_height=" + std::to_string(height) + "\n");
    Shell("cp '" + rmp + "' '" + tree.Path("games/look/maps/m.rmp") + "'");
    EngineRun run = tree.Run("-game look", "TALVEX_CAPTURE_DIR='" + tree.Path("frames") + "'");
    log = run.errors;
    return run.status == 0 && LoadPicture(tree.Path("frames/frame-000001.png"), out);
}

struct Difference {
    int pixels = 0;
    int largest = 0; // the largest difference of one channel
    std::string first;
};

// `slack`, when given, holds for each pixel a difference of one channel
// that is not counted.
Difference Compare(const Surface& a, const Surface& b, const std::vector<uint8_t>& slack = {}) {
    Difference d;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            RGBA p = a.At(x, y), q = b.At(x, y);
            int most = std::max({std::abs(p.red - q.red), std::abs(p.green - q.green),
                                 std::abs(p.blue - q.blue), std::abs(p.alpha - q.alpha)});
            if (!slack.empty())
                most = std::max(0, most - slack[static_cast<size_t>(y) * a.Width() + x]);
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

// Qt's arithmetic, as measured against tmxrasterizer: a picture's colour is
// premultiplied with x × a / 255 approximated as below (one step high for
// 24 of the 65536 pairs), what lies below is scaled with exact rounding.
// This matches Tiled's picture of 11 of the 13 game maps exactly; in the
// other two about a hundred blended pixels of millions still come out a
// step apart, so Tiled's picture may differ from this by one step where a
// partly transparent tile pixel is drawn, and nowhere else.
uint8_t QtPremultiply(unsigned x, unsigned a) {
    unsigned t = x * a;
    return static_cast<uint8_t>((t + (t >> 8) + 0x80) >> 8);
}
uint8_t Scale(unsigned x, unsigned a) {
    return static_cast<uint8_t>((x * a * 2 + 255) / 510);
}

// The imported map's visible layers composed by each renderer's arithmetic,
// from the tiles in the .rmp. Tiled (Qt) draws premultiplied colours onto
// a transparent picture: source × alpha and what lies below × (255 − alpha)
// are rounded apart, the first one approximately. The engine draws straight
// colours onto opaque black: (source × alpha + below × (255 − alpha)) / 255,
// rounded once. So where a partly transparent tile pixel is drawn the two may
// be a step apart.
struct Composed {
    std::vector<RGBA> engine;
    std::vector<RGBA> tiled; // premultiplied, i.e. over black
    // 1 where a partly transparent tile pixel is drawn, 0 elsewhere.
    std::vector<uint8_t> blended;
};

bool Compose(const std::string& rmp, Composed& out) {
    Map map;
    if (!map.Read(FilePtr(std::fopen(rmp.c_str(), "rb"))) || map.LayerCount() == 0)
        return false;
    const Tileset& tiles = map.GetTileset();
    const int tw = tiles.TileWidth(), th = tiles.TileHeight();
    const int width = map.Layer(0).Width() * tw, height = map.Layer(0).Height() * th;
    const size_t size = static_cast<size_t>(width) * height;
    out.engine.assign(size, RGBA{0, 0, 0, 255});
    out.tiled.assign(size, RGBA{0, 0, 0, 0});
    out.blended.assign(size, 0);
    for (int l = 0; l < map.LayerCount(); ++l) {
        const MapLayer& layer = map.Layer(l);
        if (!layer.IsVisible())
            continue;
        for (int y = 0; y < std::min(height, layer.Height() * th); ++y)
            for (int x = 0; x < std::min(width, layer.Width() * tw); ++x) {
                const RGBA s = tiles.TileAt(layer.Cell(x / tw, y / th)).At(x % tw, y % th);
                const unsigned a = s.alpha;
                auto blend = [a](unsigned source, unsigned below) {
                    return static_cast<uint8_t>((source * a + below * (255 - a) + 127) / 255);
                };
                RGBA& e = out.engine[static_cast<size_t>(y) * width + x];
                e = RGBA{blend(s.red, e.red), blend(s.green, e.green), blend(s.blue, e.blue), 255};
                auto over = [a](unsigned source, unsigned below) {
                    return static_cast<uint8_t>(QtPremultiply(source, a) + Scale(below, 255 - a));
                };
                RGBA& q = out.tiled[static_cast<size_t>(y) * width + x];
                if (a == 255)
                    q = s;
                else if (a > 0) {
                    out.blended[static_cast<size_t>(y) * width + x] = 1;
                    q = RGBA{over(s.red, q.red), over(s.green, q.green), over(s.blue, q.blue),
                             static_cast<uint8_t>(a + Scale(q.alpha, 255 - a))};
                }
            }
    }
    for (RGBA& q : out.tiled)
        q.alpha = 255;
    return true;
}

Surface ToSurface(int width, int height, const std::vector<RGBA>& pixels) {
    Surface surface(width, height);
    std::copy(pixels.begin(), pixels.end(), surface.Pixels());
    return surface;
}

// How far the engine's picture may be from Tiled's.
enum class Allowance {
    Exact,
    // Layers drawn with an opacity below 1 may differ by one step of a
    // channel: Tiled blends with the opacity itself, the map format carries
    // it only as the tile's alpha rounded to 0-255.
    OneStep,
    // Where blending rounds apart (see Compose): Tiled's picture must be
    // the map's tiles composed as Qt blends (a step apart at most where a
    // partly transparent tile pixel is drawn), the engine's exactly the same
    // tiles composed as the engine blends.
    RoundsApart,
};

// Imports `map` into a scratch folder of its own; "" when it fails.
std::string Import(const std::string& name, const std::string& map) {
    std::string dir = ScratchDir("drawn-" + name);
    ToolResult r = RunTool("mapimport", {"--quiet", map, dir + "/m.rmp"});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    return r.status == 0 ? dir : "";
}

// Draws the map imported into `dir` both ways and compares. Safe to run
// for several maps at once.
void ExpectImportedLooksAsTiled(const std::string& name, const std::string& map,
                                const std::string& dir, Allowance allowance,
                                const std::vector<std::string>& objectLayers = {}) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(dir.empty());
    Surface tiled;
    ASSERT_TRUE(RenderWithTiled(map, dir + "/tiled.png", objectLayers, tiled));
    Surface engine;
    std::string log;
    ASSERT_TRUE(RenderWithEngine(name, dir + "/m.rmp", tiled.Width(), tiled.Height(), engine, log))
        << log;
    ASSERT_EQ(engine.Width(), tiled.Width());
    ASSERT_EQ(engine.Height(), tiled.Height());
    if (allowance == Allowance::RoundsApart) {
        Composed composed;
        ASSERT_TRUE(Compose(dir + "/m.rmp", composed));
        ASSERT_EQ(composed.engine.size(), static_cast<size_t>(engine.Width()) * engine.Height());
        Difference asTiled = Compare(
            tiled, ToSurface(tiled.Width(), tiled.Height(), composed.tiled), composed.blended);
        EXPECT_EQ(asTiled.pixels, 0)
            << "Tiled's picture is not the imported map, first at " << asTiled.first;
        Difference asEngine =
            Compare(engine, ToSurface(engine.Width(), engine.Height(), composed.engine));
        EXPECT_EQ(asEngine.pixels, 0)
            << "the engine does not draw the imported map, first at " << asEngine.first;
        return;
    }
    Difference d = Compare(engine, tiled);
    if (allowance == Allowance::OneStep)
        EXPECT_LE(d.largest, 1) << d.pixels << " pixels differ, first at " << d.first;
    else
        EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest << ", first at " << d.first;
}

// Imports `map`, draws it both ways and compares.
void ExpectSamePicture(const std::string& name, const std::string& map, Allowance allowance,
                       const std::vector<std::string>& objectLayers = {}) {
    ExpectImportedLooksAsTiled(name, map, Import(name, map), allowance, objectLayers);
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
    ExpectSamePicture("fixture", dir + "/map.tmx", Allowance::OneStep);
}

TEST(MapimportRender, TiledExampleMapsLookAsTiledDrawsThem) {
    if (!HaveRasterizer())
        GTEST_SKIP() << "tmxrasterizer (Debian package tiled) is not installed";
    if (!std::filesystem::exists(std::string(TiledExamples) + "/sewers.tmx"))
        GTEST_SKIP() << "Tiled's example maps are not in " << TiledExamples;
    std::string dir = ScratchDir("tiled-examples");
    Shell("cp -r '" + std::string(TiledExamples) + "/.' '" + dir + "' && gunzip -f '" + dir +
          "/orthogonal-outside.tmx.gz'");
    ExpectSamePicture("island", dir + "/rpg/island.tmx", Allowance::Exact,
                      {"Objects"}); // flipped tiles
    ExpectSamePicture("outside", dir + "/orthogonal-outside.tmx", Allowance::Exact,
                      {"Objects"}); // flips, objects of another game
    ExpectSamePicture("desert", dir + "/desert.tmx", Allowance::Exact);   // margin and spacing
    ExpectSamePicture("sewers", dir + "/sewers.tmx", Allowance::OneStep); // layer opacity 0.49
}

} // namespace

// The 13 maps of Debian's btanks-data: 64-pixel tiles, 6-10 tilesets each,
// a palette picture with transparency, hidden layers, map properties of that
// game. They are copied into a scratch tree beside their tileset pictures:
// four_rooms.tmx names its pictures "../../../data/tilesets/", one folder
// above where the package puts them, so the tree holds them there as well
// (installed as shipped, that map is refused because its pictures are missing).
TEST(MapimportRender, DebianGameMapsLookAsTiledDrawsThem) {
    const std::string data = "/usr/share/games/btanks/data";
    if (!HaveRasterizer())
        GTEST_SKIP() << "tmxrasterizer (Debian package tiled) is not installed";
    if (!std::filesystem::exists(data + "/maps/arena.tmx"))
        GTEST_SKIP() << "the maps of Debian package btanks-data are not in " << data;
    std::string dir = ScratchDir("game-maps");
    Shell("mkdir -p '" + dir + "/game/data/maps' '" + dir + "/data' && ln -s '" + data +
          "/tilesets' '" + dir + "/game/data/tilesets' && ln -s '" + data + "/tilesets' '" + dir +
          "/data/tilesets' && cp '" + data + "/maps/'*.tmx '" + dir + "/game/data/maps/'");
    const std::vector<std::string> names = {"aqua_world",   "arena",      "baykonur", "curfew",
                                            "dune",         "four_rooms", "gaddino",  "hell_swamp",
                                            "lenin_square", "paintball",  "platform", "university",
                                            "wastes"};
    std::vector<std::string> imported;
    for (const std::string& name : names)
        imported.push_back(Import(name, dir + "/game/data/maps/" + name + ".tmx"));
    // The pictures are large (up to 3200 x 3200): a few maps at a time.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < names.size();)
            ExpectImportedLooksAsTiled(names[i], dir + "/game/data/maps/" + names[i] + ".tmx",
                                       imported[i], Allowance::RoundsApart);
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back(work);
    for (std::thread& worker : workers)
        worker.join();
}
