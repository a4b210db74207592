// The 1920 x 1080 map scene over several starts of the program: each start
// allocates the screen, the map and the images anew, so placement in memory
// differs from one to the next. Each start also times the machine's own
// workloads, so that a change of the machine's speed between starts can be
// told apart from a change of ours.
#include "bench/BenchResults.h"
#include "bench/BenchTables.h"

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> words = {"talvex_bench",
                                      "--start-child",
                                      "--no-idle",
                                      StartFilter,
                                      "--benchmark_repetitions=5",
                                      "--benchmark_min_warmup_time=0.3",
                                      "--benchmark_report_aggregates_only=true",
                                      "--benchmark_color=false"};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char chunk[4096];
    ssize_t got = 0;
    while (spawned == 0 && (got = read(out[0], chunk, sizeof chunk)) > 0)
        output.append(chunk, static_cast<size_t>(got));
    close(out[0]);
    if (spawned != 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    size_t line = output.find(StartLinePrefix);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && line != std::string::npos &&
           std::sscanf(output.c_str() + line, "talvex-start %lf %lf %lf %lf %lf", &figures.ours,
                       &figures.pixman, &figures.memcpy, &figures.vector, &figures.scalar) == 5;
}

// (largest − smallest) / smallest of one column, in per cent.
double Spread(const std::vector<StartFigures>& starts, double (*column)(const StartFigures&)) {
    std::vector<double> values;
    for (const StartFigures& s : starts)
        values.push_back(column(s));
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *low > 0 ? (*high / *low - 1) * 100 : 0;
}

} // namespace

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
    std::printf("  spread (largest / smallest - 1): ours %.0f %%, pixman %.0f %%, memcpy %.0f %%, "
                "vector %.0f %%, scalar %.0f %%, ours/vector %.0f %%\n",
                Spread(all, [](const StartFigures& s) { return s.ours; }),
                Spread(all, [](const StartFigures& s) { return s.pixman; }),
                Spread(all, [](const StartFigures& s) { return s.memcpy; }),
                Spread(all, [](const StartFigures& s) { return s.vector; }),
                Spread(all, [](const StartFigures& s) { return s.scalar; }),
                Spread(all, [](const StartFigures& s) { return s.ours / s.vector; }));
    std::printf("  goal: the spread of ours within 15 %%; vector and scalar are the machine's "
                "own speed, which no placement of ours changes\n\n");
    return 0;
}

} // namespace talvex::bench
