#pragma once
// The real engine program, run by the benchmarks: a run tree of its own
// below the benchmark's scratch folder, and the engine started in it with
// the headless driver and no display or sound.
#include "support/ChildEnvironment.h"
#include "support/ChildProcess.h"

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace talvex::bench {

// The run tree the engine is copied from: the build's, or the one
// TALVEX_BENCH_DIST names (another build's, to measure it the same way).
std::filesystem::path DistDirectory();
// A fresh run tree at `bench-tmp/<name>`: the built engine, the system
// folder and an engine.ini choosing the headless driver, plus `iniExtra`.
std::filesystem::path MakeEngineTree(const std::string& name, const std::string& iniExtra = "");
// Starts the engine in `root` on `game`; its standard error goes to
// stderr.txt there and its output to stdout.txt. -1 when it cannot start.
pid_t StartEngine(const std::filesystem::path& root, const std::string& game);
// The environment the engine runs in: no display, no sound output.
test::ChildEnvironment EngineEnvironment();
// Waits up to 30 s for `engine` to end (a stuck one, such as a script error
// waiting for a key, is ended then) and reads the game's line "<word>
// FRAMES MILLISECONDS" from its output: microseconds per frame, 0 when the
// line is missing (what it printed is in `printed`).
double MicrosecondsPerFrame(test::ChildProcess& engine, const std::filesystem::path& output,
                            const std::string& word, std::string& printed);

} // namespace talvex::bench
