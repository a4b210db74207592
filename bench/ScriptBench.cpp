// The script host: a cheap native call against a plain script function
// call, inlined by the JIT and not, and a path search over a 256 × 256
// grid, with the JIT on.
#include "bench/BenchResults.h"
#include "bench/BenchTables.h"
#include "map/Map.h"
#include "script/ScriptHost.h"
#include "shell/Directories.h"
#include "support/FakeServices.h"
#include "support/MapFixture.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace talvex::bench {

namespace {

// Must equal N in BenchScript. The script loops N times per call and PrintScriptTable divides by
// this number, so changing one alone would scale every per-call figure wrongly.
constexpr int CallsPerRun = 1000000;

// GetTile reads a cell of the current map (a 256 x 256 one here);
// GetScreenWidth is the cheapest native there is.
const char* BenchScript = R"JS(
var N = 1000000;
var sink = 0;
function plain(name) { return name.length > 0; }
function EmptyLoop() { var k = 0; for (var i = 0; i < N; ++i) ++k; sink += k; }
function PlainCalls() { var k = 0; for (var i = 0; i < N; ++i) if (plain("bench.js")) ++k; sink += k; }
function NativeCalls() { var k = 0; for (var i = 0; i < N; ++i) k += GetScreenWidth(); sink += k; }
function TileCalls() { var k = 0; for (var i = 0; i < N; ++i) k += GetTile(i & 255, (i >> 8) & 255, 0); sink += k; }
function plainTile(x, y, layer) { return (x + y + layer) & 7; }
function PlainTileCalls() { var k = 0; for (var i = 0; i < N; ++i) k += plainTile(i & 255, (i >> 8) & 255, 0); sink += k; }
// The same two functions made too long for the JIT to inline (it inlines
// only callees of short bytecode). Each call site still sees one callee, as
// a native's call site does, but every call enters a frame of its own. The
// long branch never runs: a call costs the short body plus one comparison.
function Scramble(t) {
  t = (t ^ (t >> 3)) + (t << 2); t = (t ^ (t >> 5)) + (t << 1); t = (t ^ (t >> 7)) + (t << 3);
  t = (t ^ (t >> 2)) + (t << 4); t = (t ^ (t >> 6)) + (t << 2); t = (t ^ (t >> 4)) + (t << 5);
  t = (t ^ (t >> 3)) + (t << 2); t = (t ^ (t >> 5)) + (t << 1); t = (t ^ (t >> 7)) + (t << 3);
  t = (t ^ (t >> 2)) + (t << 4); t = (t ^ (t >> 6)) + (t << 2); t = (t ^ (t >> 4)) + (t << 5);
  return t;
}
function bigPlain(name) {
  if (name.length > 1000) {
    var t = Scramble(name.length); t = Scramble(t + 1); t = Scramble(t + 2);
    t = (t ^ (t >> 3)) + (t << 2); t = (t ^ (t >> 5)) + (t << 1); t = (t ^ (t >> 7)) + (t << 3);
    t = (t ^ (t >> 2)) + (t << 4); t = (t ^ (t >> 6)) + (t << 2); t = (t ^ (t >> 4)) + (t << 5);
    t = (t ^ (t >> 3)) + (t << 2); t = (t ^ (t >> 5)) + (t << 1); t = (t ^ (t >> 7)) + (t << 3);
    t = (t ^ (t >> 2)) + (t << 4); t = (t ^ (t >> 6)) + (t << 2); t = (t ^ (t >> 4)) + (t << 5);
    sink += t;
  }
  return name.length > 0;
}
function bigPlainTile(x, y, layer) {
  if (layer < 0) {
    var t = Scramble(x * 31 + y); t = Scramble(t + 1); t = Scramble(t + 2);
    t = (t ^ (t >> 3)) + (t << 2); t = (t ^ (t >> 5)) + (t << 1); t = (t ^ (t >> 7)) + (t << 3);
    t = (t ^ (t >> 2)) + (t << 4); t = (t ^ (t >> 6)) + (t << 2); t = (t ^ (t >> 4)) + (t << 5);
    t = (t ^ (t >> 3)) + (t << 2); t = (t ^ (t >> 5)) + (t << 1); t = (t ^ (t >> 7)) + (t << 3);
    t = (t ^ (t >> 2)) + (t << 4); t = (t ^ (t >> 6)) + (t << 2); t = (t ^ (t >> 4)) + (t << 5);
    sink += t;
  }
  return (x + y + layer) & 7;
}
function BigPlainCalls() { var k = 0; for (var i = 0; i < N; ++i) if (bigPlain("bench.js")) ++k; sink += k; }
function BigPlainTileCalls() { var k = 0; for (var i = 0; i < N; ++i) k += bigPlainTile(i & 255, (i >> 8) & 255, 0); sink += k; }
// Breadth-first search from the top-left to the bottom-right corner of a
// 256 x 256 grid with walls that leave gaps.
var W = 256;
var grid = new Uint8Array(W * W);
for (var y = 2; y < W; y += 4)
  for (var x = 0; x < W; ++x)
    grid[y * W + x] = ((x + y * 7) % 61 < 3) ? 0 : 1;
var pathLength = 0;
function PathSearch() {
  var dist = new Int32Array(W * W).fill(-1);
  var queue = new Int32Array(W * W);
  var head = 0, tail = 0;
  queue[tail++] = 0; dist[0] = 0;
  while (head < tail) {
    var c = queue[head++]; var cx = c % W; var cy = (c / W) | 0;
    if (c == W * W - 1) break;
    var n;
    if (cx > 0 && !grid[n = c - 1] && dist[n] < 0) { dist[n] = dist[c] + 1; queue[tail++] = n; }
    if (cx < W - 1 && !grid[n = c + 1] && dist[n] < 0) { dist[n] = dist[c] + 1; queue[tail++] = n; }
    if (cy > 0 && !grid[n = c - W] && dist[n] < 0) { dist[n] = dist[c] + 1; queue[tail++] = n; }
    if (cy < W - 1 && !grid[n = c + W] && dist[n] < 0) { dist[n] = dist[c] + 1; queue[tail++] = n; }
  }
  pathLength = dist[W * W - 1];
}
)JS";

// The fake game with a current map for GetTile.
class MapServices : public test::FakeServices {
public:
    // Hands out the address of the member below, so the pointer holds only while this object lives
    // and the caller must not free it. The map is empty until ScriptWorld reads one into it.
    map::Map* CurrentMap() override { return &map; }
    map::Map map;
};

// Everything the script benchmarks share: the services, the running host and how far the setup
// got. `ready` says the script loaded and can be called; `entered` says only that the working
// directory changed and has to be changed back. They differ when scripting or the script fails
// after the folder was entered.
struct ScriptWorld {
    MapServices services;
    std::unique_ptr<script::ScriptHost> host;
    bool ready = false;
    bool entered = false;

    // Writes the script and a map to disk, then loads both through the engine's own readers. Each
    // early return leaves `ready` false, and `host` stays null unless scripting was initialised,
    // which BenchCall relies on when it builds its error text.
    ScriptWorld() {
        namespace fs = std::filesystem;
        // The extra "scripts" level makes the parent folder stand in for the game's folder, so
        // that "scripts/bench.js" names this file once that folder is entered.
        fs::path dir = fs::path(TALVEX_BENCH_TMP) / "script" / "scripts";
        fs::create_directories(dir);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened for reading below.
        std::ofstream(dir / "bench.js", std::ios::binary) << BenchScript;
        test::fixture::MapPlan plan;
        plan.tileset = test::fixture::PlainTiles(4);
        // The size matches the `& 255` masks in TileCalls, which keep x and y within 0 to 255: i =
        // 1000 reads x = 232, y = 3. A smaller map would send some of those reads outside it.
        test::fixture::LayerPlan& layer = plan.AddLayer(256, 256, 0);
        // Cells cycle through 0, 1, 2, 3, staying below the 4 passed to PlainTiles.
        for (size_t i = 0; i < layer.cells.size(); ++i)
            layer.cells[i] = static_cast<unsigned>(i % 4);
        std::string mapPath = (dir.parent_path() / "bench.rmp").string();
        test::fixture::WriteBytes(mapPath, plan.Build());
        if (!services.map.Read(FilePtr(std::fopen(mapPath.c_str(), "rb"))))
            return;
        // The host reads scripts relative to the game's folder.
        entered = shell::EnterDirectory((dir.parent_path()).string());
        // The order matters: scripting is initialised only after the folder was entered, and the
        // host is made only after both succeeded.
        if (!entered || !script::InitScripting(&services))
            return;
        host = script::MakeScriptHost();
        FilePtr file(std::fopen((dir / "bench.js").c_str(), "rb"));
        // Running the file's top level defines the functions and fills the search grid, so that
        // work is done here and not in a timed call. A script that loads but leaves the host
        // stopped does not count as ready.
        ready = script::LoadAndRun(*host, "scripts/bench.js", std::move(file)) && !host->Stopped();
    }
    // Undoes the setup in reverse: the host goes before the scripting it runs on is finished, and
    // the folder is left last, only if it was entered. The map outlives all of this, as members
    // are destroyed after this body.
    ~ScriptWorld() {
        host.reset();
        script::FinishScripting();
        if (entered)
            shell::LeaveDirectory();
    }
};

// Built on the first call and kept until the program exits, so all script benchmarks share one
// host and its script globals. A failed setup is not tried again; each later benchmark sees the
// same `ready` value.
ScriptWorld& World() {
    static ScriptWorld world;
    return world;
}

// One iteration is one call of the named script function, which does its own looping, so the
// measured time covers a whole run and not a single call. `callsPerIteration` is only reported; it
// does not scale the time.
void BenchCall(benchmark::State& state, const char* function, double callsPerIteration) {
    // Fetched before the timed loop, so the first benchmark to run does not count the setup in its
    // time.
    ScriptWorld& world = World();
    if (!world.ready) {
        // Static, so the characters handed to SkipWithError outlive this function.
        static std::string text;
        text = "the script host did not start: " +
               (world.host ? script::FormatScriptError(*world.host) : "");
        state.SkipWithError(text.c_str());
        return;
    }
    // Both checks are needed to catch a call that fails and a host that has stopped. SkipWithError
    // does not leave the loop by itself, hence the break.
    for (auto _ : state)
        if (!script::CallFunction(*world.host, function) || world.host->Stopped()) {
            static std::string text;
            text = script::FormatScriptError(*world.host);
            state.SkipWithError(text.c_str());
            break;
        }
    state.counters["calls"] = callsPerIteration;
}

} // namespace

// The names are keys: PrintScriptTable looks the results up by the same strings, so a renamed
// benchmark must be renamed there too. The last two arguments of each registration are passed on
// to BenchCall.
void RegisterScriptBenchmarks() {
    benchmark::RegisterBenchmark("script/empty_loop", BenchCall, "EmptyLoop", CallsPerRun);
    benchmark::RegisterBenchmark("script/plain_call", BenchCall, "PlainCalls", CallsPerRun);
    benchmark::RegisterBenchmark("script/plain_call_uninlined", BenchCall, "BigPlainCalls",
                                 CallsPerRun);
    benchmark::RegisterBenchmark("script/native_call", BenchCall, "NativeCalls", CallsPerRun);
    benchmark::RegisterBenchmark("script/plain_tile_call", BenchCall, "PlainTileCalls",
                                 CallsPerRun);
    benchmark::RegisterBenchmark("script/plain_tile_call_uninlined", BenchCall, "BigPlainTileCalls",
                                 CallsPerRun);
    benchmark::RegisterBenchmark("script/gettile_call", BenchCall, "TileCalls", CallsPerRun);
    benchmark::RegisterBenchmark("script/path_search_256", BenchCall, "PathSearch", 1)
        ->Unit(benchmark::kMillisecond);
}

// Turns times per run into times per call: 5,000,000 ns for a run gives 5 ns. The loop's own cost
// is printed but not subtracted, which pulls the ratios towards 1: with a 1 ns loop, 4 ns against
// 2 ns shows 2.00, though the calls alone differ by 3.
void PrintScriptTable() {
    double empty = BenchTime("script/empty_loop") / CallsPerRun;
    double plain = BenchTime("script/plain_call") / CallsPerRun;
    double bigPlain = BenchTime("script/plain_call_uninlined") / CallsPerRun;
    double native = BenchTime("script/native_call") / CallsPerRun;
    double plainTile = BenchTime("script/plain_tile_call") / CallsPerRun;
    double bigPlainTile = BenchTime("script/plain_tile_call_uninlined") / CallsPerRun;
    double tile = BenchTime("script/gettile_call") / CallsPerRun;
    // Not divided by CallsPerRun, since one iteration is a single search; the last line below
    // turns nanoseconds into milliseconds.
    double search = BenchTime("script/path_search_256");
    // Gives 0 instead of dividing by zero when the plain time is 0.
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("\nScript host (JIT on), ns per call in a loop of %d, loop included; empty "
                "loop %.2f ns; native/plain goal <= 3\n",
                CallsPerRun, empty);
    std::printf("  GetTile(x, y, 0) %.2f ns; plain script function of 3 arguments: inlined "
                "%.2f ns (native/plain %.2f), not inlined %.2f ns (native/plain %.2f)\n",
                tile, plainTile, ratio(tile, plainTile), bigPlainTile, ratio(tile, bigPlainTile));
    std::printf("  GetScreenWidth() %.2f ns; plain script function of 1 argument: inlined "
                "%.2f ns (native/plain %.2f), not inlined %.2f ns (native/plain %.2f)\n",
                native, plain, ratio(native, plain), bigPlain, ratio(native, bigPlain));
    std::printf("  path search over 256 x 256 (BFS, JIT): %.3f ms\n", search / 1e6);
}

} // namespace talvex::bench
