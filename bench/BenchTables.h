#pragma once
#include <vector>

namespace talvex::bench {

// Each benchmark family registers itself and prints its table after the run.
void RegisterMachineBenchmarks();
void RegisterCompositorBenchmarks();
void PrintCompositorTable();
void RegisterMapBenchmarks();
void PrintMapTable();
void RegisterMapSceneBenchmarks();
void PrintMapSceneTable();
void RegisterMapScaleBenchmarks();
void PrintMapScaleTable();
void RegisterScriptBenchmarks();
void PrintScriptTable();
// Runs the engine waiting in GetKey, Delay and MapEngine and prints the
// share of one core each used.
void RunIdleChecks();
// The windowed driver's present against the headless one (under Xvfb), the
// engine's start to its first frame and its end after the last save, and
// the demo's first frame and resident memory.
void RunWindowAndStartChecks();
// Starts this program `starts` times, each running the 1920 x 1080 map
// scene and the machine's own workloads, and prints the medians of every
// start and their spread. Returns the exit code.
int RunStarts(int starts);
// In such a start: prints its medians on one line for the first program.
void PrintStartLine();
// Starts the engine program `starts` times on the 1920 x 1080 map scene and
// prints each start's frame time and their spread. Returns the exit code.
int RunEngineStarts(int starts);
// (largest / smallest − 1) of the values, in per cent: how far figures of
// several starts lie apart.
double SpreadPercent(const std::vector<double>& values);
// One pass of the machine's vector workload, median of many, in µs.
double VectorWorkloadMicroseconds();

} // namespace talvex::bench
