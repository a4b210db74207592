// The 1920 x 1080 map scene over several starts of the program: each start
// allocates the screen, the map and the images anew, so placement in memory
// differs from one to the next. Each start also times the machine's own
// workloads, so that a change of the machine's speed between starts can be
// told apart from a change of ours.
#include "bench/BenchResults.h"
#include "bench/BenchTables.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace talvex::bench {

namespace {

const char* const StartLinePrefix = "talvex-start";

struct StartFigures {
    double ours = 0, pixman = 0, memcpy = 0, vector = 0, scalar = 0;
};

const char* const StartFilter = "--benchmark_filter=^(machine/"
                                "|map/scene/1920x1080/(ours|pixman)$"
                                "|compositor/memcpy/1920x1080/floor$)";

// Runs one start and reads its line of medians; false if it failed, with
// what the start printed in `output`.
bool RunOneStart(StartFigures& figures, std::string& output) {
    const std::string folder = TALVEX_BENCH_TMP;
    std::filesystem::create_directories(folder);
    const std::string printed = folder + "/start.txt";
    test::ChildProcess start(folder,
                             {"/proc/self/exe", "--start-child", "--no-idle", StartFilter,
                              "--benchmark_repetitions=5", "--benchmark_min_warmup_time=0.3",
                              "--benchmark_report_aggregates_only=true", "--benchmark_color=false"},
                             test::ChildEnvironment(), printed);
    while (start.Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    output = test::ReadText(printed);
    size_t line = output.find(StartLinePrefix);
    return WIFEXITED(start.Status()) && WEXITSTATUS(start.Status()) == 0 &&
           line != std::string::npos &&
           std::sscanf(output.c_str() + line, "talvex-start %lf %lf %lf %lf %lf", &figures.ours,
                       &figures.pixman, &figures.memcpy, &figures.vector, &figures.scalar) == 5;
}

// One column of the starts' figures.
std::vector<double> Column(const std::vector<StartFigures>& starts,
                           double (*column)(const StartFigures&)) {
    std::vector<double> values;
    for (const StartFigures& s : starts)
        values.push_back(column(s));
    return values;
}

} // namespace

double SpreadPercent(const std::vector<double>& values) {
    if (values.empty())
        return 0;
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *low > 0 ? (*high / *low - 1) * 100 : 0;
}

void PrintStartLine() {
    std::printf("%s %.0f %.0f %.0f %.0f %.0f\n", StartLinePrefix,
                BenchTime("map/scene/1920x1080/ours_median"),
                BenchTime("map/scene/1920x1080/pixman_median"),
                BenchTime("compositor/memcpy/1920x1080/floor_median"),
                BenchTime("machine/vector_median"), BenchTime("machine/scalar_median"));
}

int RunStarts(int starts) {
    std::printf("Map scene at 1920x1080 over %d starts (medians of 5 runs in each start, us)\n",
                starts);
    std::printf("  %5s %9s %9s %9s %9s %9s %12s %12s\n", "start", "ours", "pixman", "memcpy",
                "vector", "scalar", "pixman/ours", "ours/vector");
    std::vector<StartFigures> all;
    for (int i = 1; i <= starts; ++i) {
        StartFigures f;
        std::string output;
        if (!RunOneStart(f, output)) {
            std::fprintf(stderr, "%sstart %d of the benchmark failed\n", output.c_str(), i);
            return 1;
        }
        all.push_back(f);
        std::printf("  %5d %9.1f %9.1f %9.1f %9.1f %9.1f %12.2f %12.3f\n", i, f.ours / 1e3,
                    f.pixman / 1e3, f.memcpy / 1e3, f.vector / 1e3, f.scalar / 1e3,
                    f.pixman / f.ours, f.ours / f.vector);
        std::fflush(stdout);
    }
    std::printf(
        "  spread (largest / smallest - 1): ours %.0f %%, pixman %.0f %%, memcpy %.0f %%, "
        "vector %.0f %%, scalar %.0f %%, ours/vector %.0f %%\n",
        SpreadPercent(Column(all, [](const StartFigures& s) { return s.ours; })),
        SpreadPercent(Column(all, [](const StartFigures& s) { return s.pixman; })),
        SpreadPercent(Column(all, [](const StartFigures& s) { return s.memcpy; })),
        SpreadPercent(Column(all, [](const StartFigures& s) { return s.vector; })),
        SpreadPercent(Column(all, [](const StartFigures& s) { return s.scalar; })),
        SpreadPercent(Column(all, [](const StartFigures& s) { return s.ours / s.vector; })));
    std::printf("  goal: the spread of ours within 15 %%; vector and scalar are the machine's "
                "own speed, which no placement of ours changes\n\n");
    return 0;
}

} // namespace talvex::bench
