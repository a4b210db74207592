// Games that keep everything they make, run through the real engine with a
// small [Script] HeapLimit: the limit must hold for the script engine's own
// data (arrays, buffers, typed arrays, maps) and for the engine's pictures
// and images alike. Each run is bounded from outside as well (address space
// and resident size), so an engine that lets a game grow stops at the bound
// instead of taking the machine's memory.
#include "support/EngineTree.h"
#include "support/PngFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace talvex::test;

namespace {

constexpr int LimitMebibytes = 64;
// Bounds on the engine process: what the script engine reserves at its start
// needs about 2.5 GB of address space, and the limit is far below both.
constexpr long AddressSpaceKilobytes = 3L * 1024 * 1024;
constexpr long ResidentKilobytes = 1024L * 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr long SanitizerQuarantineKilobytes = 256L * 1024;
#else
constexpr long SanitizerQuarantineKilobytes = 0;
#endif

struct Case {
    std::string what;
    std::string body;     // line 2 and on of scripts/main.js, inside game()
    std::string expected; // in standard error
};

std::unique_ptr<EngineTree> GameTree(const std::string& name, const std::string& body) {
    auto tree = std::make_unique<EngineTree>(
        name, TreeLayout().EngineIni("[Video]\nDriver=headless.so\nDefaultWidth=320\n"
                                     "DefaultHeight=240\n[Script]\nHeapLimit=" +
                                     std::to_string(LimitMebibytes) + "\n"));
    tree->WriteGame("game", {{"game.inf", "script=main.js\n"},
                             {"scripts/main.js", "function game() {\n" + body + "\n}\n"}});
    // 1 MB of pixels for LoadImage.
    talvex::Surface picture(512, 512);
    std::filesystem::create_directories(tree->Path("games/game/images"));
    EXPECT_TRUE(WritePngFile(tree->Path("games/game/images/big.png"), picture));
    return tree;
}

EngineRun RunBounded(const EngineTree& tree) {
    EngineLaunch launch = tree.Launch("-game game");
    launch.limitSeconds = 120;
    launch.addressSpaceKilobytes = AddressSpaceKilobytes;
    launch.residentLimitKilobytes = ResidentKilobytes;
    return RunEngine(launch);
}

// Runs every case, four at a time.
std::vector<EngineRun> RunAll(const std::vector<std::unique_ptr<EngineTree>>& trees) {
    std::vector<EngineRun> runs(trees.size());
    for (size_t first = 0; first < trees.size(); first += 4) {
        std::vector<std::thread> batch;
        for (size_t i = first; i < std::min(first + 4, trees.size()); ++i)
            batch.emplace_back([&, i] { runs[i] = RunBounded(*trees[i]); });
        for (std::thread& thread : batch)
            thread.join();
    }
    return runs;
}

// The engine's own resident size with a game that does nothing, in kB.
long QuietPeak() {
    auto tree = GameTree("quiet", "ExitMessage('quiet');");
    EngineRun run = RunBounded(*tree);
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.peakKilobytes;
}

} // namespace

TEST(MemoryLimit, EveryKindOfAllocationCountsAgainstTheOneLimit) {
    // The script engine's allocations end the game with its out-of-memory
    // error at the line that ran out. (Each script is one line: inside a loop
    // that the optimizing compiler has taken over, the line found can be the
    // one before the loop.)
    const std::string keep = "var keep = []; ";
    const std::string ranOut = "Script error in 'scripts/main.js', line: 2\n\n"
                               "uncaught exception: out of memory\n";
    const std::vector<Case> cases = {
        {"arrays", keep + "for (;;) keep.push(new Array(100000).fill(1.5));", ranOut},
        {"array buffers", keep + "for (;;) keep.push(new ArrayBuffer(1 << 20));", ranOut},
        {"touched array buffers",
         keep + "for (;;) keep.push(new Uint8Array(new ArrayBuffer(1 << 19)).fill(7));", ranOut},
        {"typed arrays", keep + "for (;;) keep.push(new Float64Array(65536).fill(2.5));", ranOut},
        {"a map", "var map = new Map(); for (var i = 0;; i++) map.set(i, i);", ranOut},
        // WebAssembly memories are mapped past the counted allocator: games
        // have no WebAssembly object.
        {"WebAssembly memory",
         "var m = new WebAssembly.Memory({initial: 1, maximum: 65536}); for (;;) m.grow(1000);",
         "ReferenceError: WebAssembly is not defined"},
        // The engine's allocations fail where they fail on a full machine:
        // a surface comes out empty, an image is not made, and the script
        // goes on (4 GB asked for each time).
        {"surfaces",
         "var keep = [], made = 0;\n"
         "for (var i = 0; i < 1000; i++) { var s = CreateSurface(1024, 1024); "
         "if (s.getWidth() == 1024) made++; keep.push(s); }\n"
         "ExitMessage('made ' + (made > 0 && made < 16 ? 'some' : made) + ' of ' + keep.length);",
         "made some of 1000"},
        {"surfaces of the largest size",
         "var keep = [], made = 0;\n"
         "for (var i = 0; i < 8; i++) { var s = CreateSurface(16384, 16384); "
         "if (s.getWidth()) made++; keep.push(s); }\n"
         "ExitMessage('made ' + made + ' of ' + keep.length);",
         "made 0 of 8"},
        {"clones and resizes",
         "var keep = [], s = CreateSurface(1024, 1024);\n"
         "for (var i = 0; i < 500; i++) { keep.push(s.clone()); "
         "var t = CreateSurface(1, 1); t.resize(1024, 1024); keep.push(t); }\n"
         "ExitMessage('last clone ' + keep[998].getWidth() + ', last resize ' + "
         "keep[999].getWidth());",
         "last clone 0, last resize 1"},
        {"images from a surface",
         "var keep = [], s = CreateSurface(1024, 1024);\n"
         "for (var i = 0; i < 1000; i++) keep.push(s.createImage());\n"
         "ExitMessage('made ' + keep.length);",
         "made 1000"},
        {"grabbed images",
         "var keep = [], made = 0;\n"
         "for (var i = 0; i < 1000; i++) { var g = GrabImage(0, 0, 1024, 1024); "
         "if (g.getWidth() == 1024) made++; keep.push(g); }\n"
         "ExitMessage('grabbed ' + (made > 0 && made < 16 ? 'some' : made));",
         "grabbed some"},
        {"an image file once full",
         "var keep = [];\n"
         "for (var i = 0; i < 1000; i++) keep.push(GrabImage(0, 0, 1024, 1024));\n"
         "LoadImage('big.png');",
         "Could not load image 'big.png'"},
        // Dropped objects are collected before an allocation is refused.
        {"dropped grabs",
         "var made = 0;\n"
         "for (var i = 0; i < 300; i++) if (GrabImage(0, 0, 1024, 1024).getWidth()) made++;\n"
         "ExitMessage('grabbed ' + made);",
         "grabbed 300"},
    };
    const long quiet = QuietPeak();
    std::vector<std::unique_ptr<EngineTree>> trees;
    for (size_t i = 0; i < cases.size(); ++i)
        trees.push_back(GameTree("case" + std::to_string(i), cases[i].body));
    std::vector<EngineRun> runs = RunAll(trees);
    // What a full game may hold beyond a quiet one: the limit, and room for
    // the allocator's keeping of freed memory (and the sanitizer's
    // quarantine of 256 MB).
    const long allowed = quiet + 4L * LimitMebibytes * 1024 + SanitizerQuarantineKilobytes;
    for (size_t i = 0; i < cases.size(); ++i) {
        const EngineRun& run = runs[i];
        SCOPED_TRACE(cases[i].what);
        EXPECT_FALSE(run.tooLarge) << "killed past " << ResidentKilobytes << " kB";
        EXPECT_FALSE(run.hung);
        EXPECT_EQ(run.signal, 0) << run.errors;
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find(cases[i].expected), std::string::npos) << run.errors;
        EXPECT_LT(run.peakKilobytes, allowed) << "a quiet game peaks at " << quiet << " kB";
        std::printf("%s: peak %ld kB (quiet %ld kB)\n", cases[i].what.c_str(), run.peakKilobytes,
                    quiet);
    }
}
