// The map scene as a game plays it in the engine program, over several
// starts of the engine: a game that enters the scene's map at 1920 x 1080
// with the colour mask, and times RenderMap() + FlipScreen() in a loop with
// GetTime over 1.5 s after half a second of warm-up. Before each start the
// machine's vector workload is timed here, so that a start on a slower
// machine can be told from a slower start.
#include "bench/BenchEngine.h"
#include "bench/BenchTables.h"
#include "bench/SceneFiles.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace talvex::bench {

namespace fs = std::filesystem;

namespace {

constexpr int SceneWidth = 1920;
constexpr int SceneHeight = 1080;

const char* const SceneScript = R"(function game() {
  ChangeMap('scene.rmp');
  SetColorMask({red: 40, green: 80, blue: 200, alpha: 128}, 0);
  var warm = GetTime() + 500;
  while (GetTime() < warm) { RenderMap(); FlipScreen(); }
  var frames = 0, start = GetTime();
  while (GetTime() - start < 1500) { RenderMap(); FlipScreen(); ++frames; }
  console.log('scene ' + frames + ' ' + (GetTime() - start));
}
)";

fs::path MakeSceneTree() {
    fs::path root = MakeEngineTree("scene-engine");
    fs::path game = root / "games" / "scene";
    fs::create_directories(game / "scripts");
    fs::create_directories(game / "maps");
    std::ofstream(game / "game.inf") << "script=main.js\nscreen_width=" << SceneWidth
                                     << "\nscreen_height=" << SceneHeight << "\n";
    std::ofstream(game / "scripts" / "main.js") << SceneScript;
    WriteBallSprites(game.string());
    test::fixture::WriteBytes((game / "maps" / "scene.rmp").string(),
                              SceneMap(SceneWidth, SceneHeight).Build());
    return root;
}

// Microseconds per frame of one start; 0 (with what the engine printed in
// `printed`) when it did not report.
double RunOneEngineStart(const fs::path& root, std::string& printed) {
    const fs::path output = root / "output.txt";
    test::ChildProcess engine(root.string(), {"./engine", "-game", "scene"}, EngineEnvironment(),
                              output.string());
    // The game takes about 2 s.
    return MicrosecondsPerFrame(engine, output, "scene", printed);
}

} // namespace

int RunEngineStarts(int starts) {
    fs::path root = MakeSceneTree();
    std::printf("Map scene in the engine program at %dx%d over %d starts (RenderMap + "
                "FlipScreen, timed by the game over 1.5 s)\n",
                SceneWidth, SceneHeight, starts);
    std::printf("  %5s %12s %12s %14s\n", "start", "frame us", "vector us", "frame/vector");
    std::vector<double> frames, ratios, vectors;
    for (int i = 1; i <= starts; ++i) {
        double vector = VectorWorkloadMicroseconds();
        std::string printed;
        double frame = RunOneEngineStart(root, printed);
        if (frame <= 0) {
            std::fprintf(stderr, "%sstart %d of the engine gave no figure\n", printed.c_str(), i);
            return 1;
        }
        frames.push_back(frame);
        vectors.push_back(vector);
        ratios.push_back(frame / vector);
        std::printf("  %5d %12.1f %12.1f %14.2f\n", i, frame, vector, frame / vector);
        std::fflush(stdout);
    }
    std::printf("  spread (largest / smallest - 1): frame %.0f %%, vector %.0f %%, frame/vector "
                "%.0f %%\n  goal: the frame's spread within 15 %%\n\n",
                SpreadPercent(frames), SpreadPercent(vectors), SpreadPercent(ratios));
    return 0;
}

} // namespace talvex::bench
