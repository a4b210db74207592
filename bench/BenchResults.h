#pragma once
// Times the benchmarks gave in this run, by name, for the ratio tables
// printed after them. Filled by the reporter in BenchMain.cpp.
#include <map>
#include <string>

namespace talvex::bench {

struct BenchResult {
    double nanosecondsPerIteration = 0;
    double pixelsPerIteration = 0; // 0 when the benchmark does not count pixels
};

std::map<std::string, BenchResult>& BenchResults();
// Nanoseconds per iteration of `name`; 0 when it did not run.
double BenchTime(const std::string& name);

} // namespace talvex::bench
