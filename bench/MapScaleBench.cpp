// How the map engine's costs grow with the world: commands given to persons
// by name (1,000 and 5,000 persons, each a mode and 32 walk commands), one
// tile animation update of square maps with 10 % animated cells (64, 256
// and 1024 cells a side), and the map scene's frame with 6 persons on the
// screen and 0, 194 or 4,994 more off it, at three screen sizes.
#include "bench/BenchResults.h"
#include "bench/BenchTables.h"
#include "bench/SceneFiles.h"
#include "map/MapEngineState.h"
#include "support/DriverHost.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace talvex::bench {

namespace {

// The registration and the table both walk these lists, so a size added here is measured and
// printed alike.
const int CommandPersons[] = {1000, 5000};
// The first entry is the baseline of the table's ratios, and the printed text calls it the 64 x 64
// map, so it must stay first.
const int AnimatedSides[] = {64, 256, 1024};
// OnScreen has to stay among these sizes: the table divides by the time stored under that number
// of persons.
const int CrowdSizes[] = {6, 200, 5000};
struct ScreenSize {
    int width, height;
};
const ScreenSize Screens[] = {{320, 240}, {640, 480}, {1920, 1080}};
constexpr int OnScreen = 6;

// Gives, for example, "map/scale/commands/1000". The table looks results up by this string, so
// registering and printing must both build it here.
std::string Name(const std::string& what, int n) {
    return "map/scale/" + what + "/" + std::to_string(n);
}

// A map engine on the test host (no driver: commands need no pictures).
struct CommandWorld {
    // Declared before the engine that is built on it, so it is destroyed after the engine.
    test::FakeHost host;
    std::unique_ptr<map::MapEngineState> engine;
    explicit CommandWorld(int persons) : host("bench-commands-" + std::to_string(persons)) {
        test::WriteSpriteset(host, "p.rss", SpritesetBase{0, 0, 15, 15});
        test::fixture::MapPlan plan;
        plan.tileset = test::fixture::PlainTiles(2);
        plan.AddLayer(64, 64, 0);
        // Gives each person a position of its own: number 4321 gets 321 and 4.
        for (int i = 0; i < persons; ++i)
            plan.AddPerson(static_cast<unsigned>(i % 1000), static_cast<unsigned>(i / 1000), 0,
                           "person" + std::to_string(i), "p.rss");
        host.Write("maps/commands.rmp", plan.Build());
        engine = std::make_unique<map::MapEngineState>(host);
        engine->ChangeMap("commands.rmp");
    }
};

void BenchCommands(benchmark::State& state, int persons) {
    CommandWorld world(persons);
    // Comparing the count also catches a load that yields only some of the persons, which would
    // make the time look too good.
    if (world.engine->Sprites().PersonCount() != persons) {
        state.SkipWithError("the persons did not load");
        return;
    }
    // Built ahead of the timed loop, so that making the strings is not measured while looking
    // persons up by name is.
    std::vector<std::string> names;
    for (int i = 0; i < persons; ++i)
        names.push_back("person" + std::to_string(i));
    map::MapSprites& sprites = world.engine->Sprites();
    for (auto _ : state) {
        // The mode empties each queue again.
        for (const std::string& name : names) {
            sprites.SetPersonMode(name, map::MovementNone);
            // Four rounds of eight consecutive values starting at CommandWalkNorth, so this relies
            // on the walk commands being adjacent in their enumeration. With the mode it makes the
            // 33 commands a person that the table divides by.
            for (int c = 0; c < 32; ++c)
                sprites.QueueCommand(name, map::CommandWalkNorth + c % 8, false);
        }
    }
}

// One layer of side × side cells, every tenth one animated (tiles 1 to 4
// in a loop, delays 3 to 6), the others plain.
void BenchAnimation(benchmark::State& state, int side) {
    test::fixture::MapPlan plan;
    plan.tileset = test::fixture::PlainTiles(8);
    // Tile 1 leads to 2, 2 to 3, 3 to 4 and 4 back to 1, so the loop never ends. Tiles 5 to 7 fill
    // the other cells and stay as PlainTiles made them.
    for (int t = 1; t <= 4; ++t) {
        Tile& tile = plan.tileset.TileAt(t);
        tile.animated = true;
        tile.nextTile = t == 4 ? 1 : t + 1;
        tile.delay = t + 2;
    }
    test::fixture::LayerPlan& layer = plan.AddLayer(side, side, 0);
    // The fixed seed gives repeated runs of one build the same cells.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> tenth(0, 9), animated(1, 4), plain(5, 7);
    for (unsigned& cell : layer.cells)
        cell = static_cast<unsigned>(tenth(random) == 0 ? animated(random) : plain(random));
    std::string path =
        test::fixture::TempDir("bench-animation") + "/" + std::to_string(side) + ".rmp";
    test::fixture::WriteBytes(path, plan.Build());
    map::Map map;
    if (!map.Read(FilePtr(std::fopen(path.c_str(), "rb")))) {
        state.SkipWithError("the map did not load");
        return;
    }
    // The map is not reset between iterations, so the time is an average over successive updates
    // of one running animation.
    for (auto _ : state)
        map.UpdateTileAnimation();
    benchmark::DoNotOptimize(map.GetCell(0, side / 2, side / 2));
}

// The map scene with `persons` persons: the first six on the screen around
// the camera, the others spread over the map far from it.
struct CrowdWorld {
    test::DriverHost host;
    std::unique_ptr<map::MapEngineState> engine;
    explicit CrowdWorld(int persons) : host("bench-crowd-" + std::to_string(persons)) {
        WriteBallSprites(host.root);
        // The spriteset and the map must be written before ChangeMap loads them. With a 0 x 0
        // scatter every person is planned on the start; the loop below gives them their real
        // places.
        host.Write("maps/crowd.rmp", SceneMap(0, 0, persons).Build());
        engine = std::make_unique<map::MapEngineState>(host);
        engine->ChangeMap("crowd.rmp");
        engine->View().SetColorMask(SceneMask, 0);
        engine->View().SetCameraPosition(SceneStartX, SceneStartY);
        std::mt19937 random(41);
        // 100 pixels each way stays within half of the smallest screen (160 and 120), so the first
        // six are in view at every size.
        std::uniform_int_distribution<int> near(-100, 100), far(0, MapSide * TileSide - 1);
        map::MapSprites& sprites = engine->Sprites();
        for (int i = 0; i < sprites.PersonCount(); ++i) {
            int x = SceneStartX + near(random), y = SceneStartY + near(random);
            // Later persons are redrawn until they leave a box around the camera that is larger
            // than half the widest screen (960 x 540) by more than a sprite. Being far off on one
            // axis is enough: 1300 to the right at the camera's height is accepted, 947 right and
            // 441 down is drawn again. Their first place is always inside the box, so they always
            // draw from the whole map; the box covers under a quarter of it, so the loop ends
            // soon.
            while (i >= OnScreen && std::abs(x - SceneStartX) < 1200 &&
                   std::abs(y - SceneStartY) < 800) {
                x = far(random);
                y = far(random);
            }
            sprites.MovePerson(i, x, y);
        }
    }
};

// Builds the world for a number of persons on first use and keeps it until the program ends. The
// screen sizes and the library's repeated calls of one benchmark share it, so a user must not
// leave persons or camera changed.
CrowdWorld& Crowd(int persons) {
    static std::map<int, std::unique_ptr<CrowdWorld>> worlds;
    std::unique_ptr<CrowdWorld>& world = worlds[persons];
    if (!world)
        world = std::make_unique<CrowdWorld>(persons);
    return *world;
}

void BenchCrowd(benchmark::State& state, int persons, ScreenSize screen) {
    std::string error;
    // Comes before Crowd, whose engine is set up to draw through the driver.
    if (!test::LoadHeadlessDriver(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CrowdWorld& world = Crowd(persons);
    if (!world.engine->IsMapLoaded()) {
        state.SkipWithError("the map did not load");
        return;
    }
    // Set on each call because the shared world may last have been drawn at another size. Nothing
    // in the loop moves a person or the camera, so every iteration draws the same view.
    graphics::SwitchResolution(screen.width, screen.height);
    for (auto _ : state)
        world.engine->RenderMap();
}

std::string CrowdName(int persons, ScreenSize s) {
    return Name("crowd/" + std::to_string(s.width) + "x" + std::to_string(s.height), persons);
}

} // namespace

void RegisterMapScaleBenchmarks() {
    for (int persons : CommandPersons)
        benchmark::RegisterBenchmark(Name("commands", persons).c_str(), BenchCommands, persons)
            ->Unit(benchmark::kMillisecond);
    for (int side : AnimatedSides)
        benchmark::RegisterBenchmark(Name("animation", side).c_str(), BenchAnimation, side)
            ->Unit(benchmark::kMicrosecond);
    for (ScreenSize s : Screens)
        for (int persons : CrowdSizes)
            benchmark::RegisterBenchmark(CrowdName(persons, s).c_str(), BenchCrowd, persons, s)
                ->Unit(benchmark::kMicrosecond);
}

// Has to run after the benchmarks, since it only reads their stored times, which are in
// nanoseconds: dividing by 1e6 gives milliseconds and by 1e3 microseconds.
void PrintMapScaleTable() {
    std::printf("\nMap engine against the size of the world\n");
    for (int persons : CommandPersons) {
        // A line is printed only for a positive time. At 5000 persons there are 165,000 commands,
        // so the 10 ms goal allows about 60 ns for each.
        double t = BenchTime(Name("commands", persons));
        if (t > 0)
            std::printf("  commands by name, %d persons x 33: %.2f ms (%.1f ns a command; goal "
                        "< 10 ms at 5000)\n",
                        persons, t / 1e6, t / (persons * 33.0));
    }
    // Without a time for the smallest map there is no ratio to give, and the animation lines are
    // all left out.
    double small = BenchTime(Name("animation", AnimatedSides[0]));
    for (int side : AnimatedSides) {
        double t = BenchTime(Name("animation", side));
        if (t > 0 && small > 0)
            std::printf("  tile animation update, %d x %d cells, 10 %% animated: %.3f us (%.2f x "
                        "the 64 x 64 map; goal <= 1.5 at 1024)\n",
                        side, side, t / 1e3, t / small);
    }
    for (ScreenSize s : Screens) {
        // The frame with nobody off the screen is the divisor, so the first ratio of each line is
        // 1.00 and the others show what the unseen persons cost.
        double alone = BenchTime(CrowdName(OnScreen, s));
        if (alone <= 0)
            continue;
        std::printf("  scene %dx%d, 6 persons on screen:", s.width, s.height);
        for (int persons : CrowdSizes)
            std::printf(" %d persons %.1f us (%.2f x);", persons,
                        BenchTime(CrowdName(persons, s)) / 1e3,
                        BenchTime(CrowdName(persons, s)) / alone);
        std::printf(" goal <= 1.2 x at 5000\n");
    }
}

} // namespace talvex::bench
