// Runs every benchmark, then prints the side-by-side tables: peer time over
// our time for each compositor workload, the map frame against the memcpy
// of its pixels, native against plain script calls, and the idle cost.
#include "bench/BenchResults.h"
#include "bench/BenchTables.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

std::map<std::string, BenchResult>& BenchResults() {
    static std::map<std::string, BenchResult> results;
    return results;
}

double BenchTime(const std::string& name) {
    auto found = BenchResults().find(name);
    return found == BenchResults().end() ? 0 : found->second.nanosecondsPerIteration;
}

namespace {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration)
                continue;
            BenchResult result;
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

int main(int argc, char** argv) {
    bool idle = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-idle") == 0)
            idle = false;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RegisterCompositorBenchmarks();
    RegisterMapBenchmarks();
    RegisterMapSceneBenchmarks();
    RegisterScriptBenchmarks();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintCompositorTable();
    PrintMapTable();
    PrintMapSceneTable();
    PrintScriptTable();
    if (idle)
        RunIdleChecks();
    benchmark::Shutdown();
    return 0;
}
