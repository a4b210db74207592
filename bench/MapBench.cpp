// The map engine through its public API: UpdateMap plus RenderMapFrame of a
// 256 × 256 map with four layers, animated tiles, 200 walking persons and a
// colour mask, drawn by the real headless driver; and loading that map.
#include "bench/BenchResults.h"
#include "bench/BenchTables.h"
#include "map/MapEngineState.h"
#include "mapengine/LayerByLayerFrame.h"
#include "support/DriverHost.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace talvex::bench {

namespace {

constexpr int MapSide = 256;
constexpr int PersonCount = 200;

// The test host with drawing sent to the loaded driver, counting the pixels
// each frame writes.
class DrawingHost : public test::DriverHost {
public:
    DrawingHost() : DriverHost("bench-map") {}
    // An image with at least one visible pixel counts with its full size: a 16 x 32 sprite adds
    // 512.
    void BlitImage(video::Image image, int x, int y) override {
        if (counting && !IsBlank(image))
            pixelsWritten +=
                static_cast<double>(video::GetImageWidth(image)) * video::GetImageHeight(image);
        test::DriverHost::BlitImage(image, x, y);
    }
    // The mask covers the whole screen, so at 320 x 240 it adds 76800 pixels.
    void ApplyColorMask(RGBA color) override {
        if (counting)
            pixelsWritten +=
                static_cast<double>(graphics::ScreenWidth()) * graphics::ScreenHeight();
        test::DriverHost::ApplyColorMask(color);
    }
    // Set only for the one counted frame, so that the tally and the pixel scan stay out of the
    // timed ones.
    bool counting = false;
    double pixelsWritten = 0;

private:
    // Fully transparent images write nothing, so they do not count.
    bool IsBlank(video::Image image) {
        // The answer is kept for each image handle, so the pixels are scanned once. It holds only
        // as long as the image behind a handle does not change between blank and visible.
        auto known = blank_.find(image);
        if (known != blank_.end())
            return known->second;
        const RGBA* pixels = video::LockImage(image);
        size_t count =
            static_cast<size_t>(video::GetImageWidth(image)) * video::GetImageHeight(image);
        bool blank = true;
        // Stops at the first pixel that is not fully transparent.
        for (size_t i = 0; i < count && blank; ++i)
            blank = pixels[i].alpha == 0;
        video::UnlockImage(image);
        blank_[image] = blank;
        return blank;
    }
    std::map<video::Image, bool> blank_;
};

// Makes 48 tiles of random colours whose alpha depends on the tile number, so that the map mixes
// opaque, cut-out, soft and empty tiles. The fixed seed gives the same tiles in each run of one
// build.
Tileset BenchTiles() {
    Tileset tileset;
    tileset.SetTileSize(16, 16);
    const int count = 48;
    tileset.SetTileCount(count);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int t = 0; t < count; ++t) {
        Tile& tile = tileset.TileAt(t);
        int type = t % 10;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Values in braces are evaluated from left to right, which fixes the order of the
                // three random draws.
                RGBA p{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                       static_cast<uint8_t>(byte(random)), 255};
                if (t == 0)
                    p.alpha = 0; // the empty tile of the upper layers
                else if (type == 7 || type == 8)
                    p.alpha = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 30 ? 255 : 0;
                else if (type == 9)
                    p.alpha = static_cast<uint8_t>(64 + (x * 8 + y * 3) % 160);
                // For soft tiles the alpha runs from 64 to 223 and wraps: at (15, 15) the sum 165
                // leaves 5, which makes 69.
                tile.At(x, y) = p;
            }
        // Tiles 40..47 animate in pairs.
        if (t >= 40) {
            tile.animated = true;
            // Each pair points at itself in a ring: 40 leads to 41 and 41 back to 40.
            tile.nextTile = t % 2 == 0 ? t + 1 : t - 1;
            tile.delay = 8;
        }
    }
    return tileset;
}

// Saves a spriteset of eight directions with two frames each, which the persons of BenchMap name
// as walker.rss. It must be on disk before the map is loaded.
void WritePersonSprites(test::FakeHost& host) {
    std::filesystem::create_directories(host.root + "/spritesets");
    Spriteset spriteset;
    spriteset.SetFrameSize(16, 32);
    spriteset.SetBase(SpritesetBase{0, 16, 15, 31});
    spriteset.Directions().resize(8);
    int shade = 0;
    for (auto& direction : spriteset.Directions())
        for (int f = 0; f < 2; ++f) {
            direction.emplace_back(16, 32, 8);
            SpritesetFrame& frame = direction.back();
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 16; ++x) {
                    // The horizontal distance is doubled because a frame is twice as tall as it is
                    // wide, so the figure is an upright ellipse.
                    double d = std::hypot((x - 7.5) * 2, y - 15.5);
                    // Opaque inside 13, clear outside 16 and a ramp between them: a distance of
                    // 14.5 gives 0.5, stored as alpha 128. The soft edge makes the sprites need
                    // blending.
                    double a = d < 13 ? 1.0 : d > 16 ? 0.0 : (16 - d) / 3;
                    frame.At(x, y) = RGBA{static_cast<uint8_t>(shade), 90, 200,
                                          static_cast<uint8_t>(a * 255 + 0.5)};
                }
            // Sixteen frames take the sum past 255, and the cast to a byte wraps it: 270 becomes
            // 14.
            shade += 30;
        }
    spriteset.Save(host.root + "/spritesets/walker.rss");
}

// Plans the map from a fixed seed, so that runs of one build draw the same scene.
test::fixture::MapPlan BenchMap() {
    test::fixture::MapPlan plan;
    plan.tileset = BenchTiles();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> ground(1, 47), upper(0, 99), any(1, 47);
    for (int layer = 0; layer < 4; ++layer) {
        test::fixture::LayerPlan& l = plan.AddLayer(MapSide, MapSide, 0);
        for (unsigned& cell : l.cells) {
            if (layer == 0) {
                int t = ground(random);
                // The ground is opaque: no cut-out or soft tiles.
                while (t % 10 >= 7 && t < 40)
                    t = ground(random);
                cell = static_cast<unsigned>(t);
            } else {
                // 60 of the 100 possible draws leave the cell with the empty tile 0, so roughly
                // two cells in five of an upper layer hold something to draw.
                cell = upper(random) < 60 ? 0u : static_cast<unsigned>(any(random));
            }
        }
    }
    // The division snaps a position to the middle of its tile: 1005 / 16 is 62, and 62 * 16 + 8 is
    // 1000. The largest draw, 4088, stays inside the 4096 pixels of the map.
    std::uniform_int_distribution<int> place(8, MapSide * 16 - 8);
    for (int i = 0; i < PersonCount; ++i)
        plan.AddPerson(static_cast<unsigned>(place(random) / 16 * 16 + 8),
                       static_cast<unsigned>(place(random) / 16 * 16 + 8), 0,
                       "walker" + std::to_string(i), "walker.rss", 1 /* random walk */);
    plan.startX = MapSide * 8;
    plan.startY = MapSide * 8;
    return plan;
}

// The driver, the host and the map, made once.
struct MapWorld {
    // Declared before the engine, which is built on this host, so that it is destroyed after it.
    DrawingHost host;
    std::unique_ptr<map::MapEngineState> engine;
    bool ready = false;
    std::string error;

    MapWorld() {
        // On failure the engine pointer stays null, so the benchmarks must check `ready` before
        // they use it.
        if (!test::LoadHeadlessDriver(error))
            return;
        // The sprites and the map file have to exist before ChangeMap reads them.
        WritePersonSprites(host);
        host.Write("maps/bench.rmp", BenchMap().Build());
        engine = std::make_unique<map::MapEngineState>(host);
        engine->ChangeMap("bench.rmp");
        ready = engine->IsMapLoaded();
        if (!ready)
            error = host.messages.empty() ? "the map did not load" : host.messages.back();
        engine->View().SetColorMask(RGBA{0, 0, 64, 128}, 0);
    }
};

// Made by the first map benchmark that runs, not by registering one. The library may call a
// benchmark function several times, and all these calls share this one world.
MapWorld& World() {
    static MapWorld world;
    return world;
}

// Pixels of one counted frame, keyed by screen width alone, so two measured sizes must not share a
// width.
std::map<int, double>& PixelsWritten() {
    static std::map<int, double> pixels;
    return pixels;
}

// Counts the pixels of one frame first, then times update and drawing together. Everything before
// the loop over `state` is left out of the time.
void BenchFrame(benchmark::State& state, int width, int height) {
    MapWorld& world = World();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    graphics::SwitchResolution(width, height);
    map::MapEngineState& engine = *world.engine;
    // The middle of the map, 2048 pixels from its left and top edges, keeps even the 1920 x 1080
    // view filled with tiles.
    engine.View().SetCameraPosition(MapSide * 8, MapSide * 8);
    world.host.counting = true;
    world.host.pixelsWritten = 0;
    // Counting draws the frame layer by layer, as it is defined; the timed
    // frames go in bands, as in the engine.
    engine.UpdateMap();
    test::DrawLayerByLayer(world.host, engine.GetMap(), engine.View());
    world.host.counting = false;
    PixelsWritten()[width] = world.host.pixelsWritten;
    for (auto _ : state) {
        engine.UpdateMap();
        engine.View().RenderFrame();
    }
    // The reporter picks this counter up by its name.
    state.counters["pixels"] = PixelsWritten()[width];
}

// Loads the file MapWorld wrote into a new Map on each pass; destroying that Map is part of the
// measured time.
void BenchLoad(benchmark::State& state) {
    MapWorld& world = World();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    for (auto _ : state) {
        map::Map map;
        if (!map.Load(world.host.OpenFile("maps/bench.rmp"), world.host)) {
            state.SkipWithError("Map::Load failed");
            break;
        }
        benchmark::DoNotOptimize(map.LayerCount());
    }
}

} // namespace

// The names are keys as well: PrintMapTable looks the times up under the same strings. The units
// change the console output, while the stored results stay in nanoseconds.
void RegisterMapBenchmarks() {
    benchmark::RegisterBenchmark("map/frame/320x240", BenchFrame, 320, 240)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("map/frame/1920x1080", BenchFrame, 1920, 1080)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("map/load_256x256", BenchLoad)->Unit(benchmark::kMillisecond);
}

void PrintMapTable() {
    std::printf("\nMap engine (UpdateMap + RenderMapFrame, 256 x 256, 4 layers, animated tiles, "
                "%d walking persons, colour mask)\n",
                PersonCount);
    const int sizes[][2] = {{320, 240}, {1920, 1080}};
    for (const auto& s : sizes) {
        std::string size = std::to_string(s[0]) + "x" + std::to_string(s[1]);
        double frame = BenchTime("map/frame/" + size);
        double floorFrame = BenchTime("compositor/memcpy/" + size + "/floor");
        double pixels = PixelsWritten()[s[0]];
        // A size that was filtered out or failed has no time and gets no row.
        if (frame <= 0)
            continue;
        // Scales the memcpy time of one screen to the pixels written: 38400 ns for 320 x 240 is
        // 0.5 ns a pixel, so 300000 pixels cost 150 us, and a frame of 300 us has the ratio 2.00.
        // Without the compositor's figure the floor and the ratio print as 0.
        double floor = floorFrame > 0 ? floorFrame / (s[0] * s[1]) * pixels : 0;
        std::printf("  %-9s frame %8.1f us, pixels written %.2f M, memcpy of those %7.1f us, "
                    "frame/floor %.2f (goal <= 3 at 1920x1080)\n",
                    size.c_str(), frame / 1e3, pixels / 1e6, floor / 1e3,
                    floor > 0 ? frame / floor : 0.0);
    }
    double load = BenchTime("map/load_256x256");
    if (load > 0)
        std::printf("  Map::Load of the map with its tile images: %.2f ms\n", load / 1e6);
}

} // namespace talvex::bench
