// Runs every benchmark, then prints the side-by-side tables: peer time over
// our time for each compositor workload, the map frame against the memcpy
// of its pixels, native against plain script calls, and the idle cost.
#include "bench/BenchResults.h"
#include "bench/BenchTables.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace talvex::bench {

// Lives from its first use to the end of the program, so the reporter and the tables share one
// map.
std::map<std::string, BenchResult>& BenchResults() {
    static std::map<std::string, BenchResult> results;
    return results;
}

// Uses find, since operator[] would add an empty entry for a benchmark that did not run.
double BenchTime(const std::string& name) {
    auto found = BenchResults().find(name);
    return found == BenchResults().end() ? 0 : found->second.nanosecondsPerIteration;
}

namespace {

// Stores the usable results under their full names, which the tables look up after the run, and
// still prints them to the console.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Iterations, and the medians of repeated runs (named "..._median").
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Without iterations the division below would be by zero, so such runs are left out
            // along with failed ones.
            if (run.error_occurred || run.iterations == 0 ||
                (run.run_type != Run::RT_Iteration && !median))
                continue;
            BenchResult result;
            // The accumulated time is in CPU seconds for all iterations together: 0.002 s over
            // 1000 iterations gives 2000 ns.
            result.nanosecondsPerIteration =
                run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            auto pixels = run.counters.find("pixels");
            if (pixels != run.counters.end())
                result.pixelsPerIteration = pixels->second.value;
            BenchResults()[run.benchmark_name()] = result;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// Picks out this program's own options and passes the rest to the benchmark library.
int Run(int argc, char** argv) {
    bool idle = true;
    bool startChild = false;
    int starts = 0, engineStarts = 0;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-idle") == 0)
            idle = false;
        else if (std::strcmp(argv[i], "--start-child") == 0)
            startChild = true;
        else if (std::strncmp(argv[i], "--starts=", 9) == 0)
            starts = std::atoi(argv[i] + 9);
        else if (std::strncmp(argv[i], "--engine-starts=", 16) == 0)
            engineStarts = std::atoi(argv[i] + 16);
        else
            args.push_back(argv[i]);
    }
    // These two modes start other processes and return before the library is set up. With both
    // given, the engine starts follow only when the first series returned 0.
    if (starts > 0 || engineStarts > 0) {
        int status = starts > 0 ? RunStarts(starts) : 0;
        return status == 0 && engineStarts > 0 ? RunEngineStarts(engineStarts) : status;
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RegisterMachineBenchmarks();
    RegisterCompositorBenchmarks();
    RegisterMapBenchmarks();
    RegisterMapSceneBenchmarks();
    RegisterMapScaleBenchmarks();
    RegisterScriptBenchmarks();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A start made by RunStarts ends here, with one line of medians for its parent to read and no
    // tables or idle checks.
    if (startChild) {
        PrintStartLine();
        benchmark::Shutdown();
        return 0;
    }
    PrintCompositorTable();
    PrintMapTable();
    PrintMapSceneTable();
    PrintMapScaleTable();
    PrintScriptTable();
    if (idle) {
        RunIdleChecks();
        RunWindowAndStartChecks();
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace talvex::bench

int main(int argc, char** argv) {
    return talvex::bench::Run(argc, argv);
}
