#pragma once
// Runs the real engine program of a scratch run tree the way a test needs
// it: no display, the dummy audio driver and the virtual clock, standard
// output and error in files, a time limit, and optionally a signal after a
// while. Every run tree of the tests starts the engine through here.
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace talvex::test {

struct EngineRun {
    int status = -1;        // exit status; -1 when a signal ended the engine
    int signal = 0;         // the signal that ended it, if one did
    bool hung = false;      // still running at the time limit, then killed
    bool tooLarge = false;  // passed residentLimitKilobytes, then killed
    long peakKilobytes = 0; // peak resident memory
    std::string errors;     // standard error
    std::string output;     // standard output
};

struct EngineLaunch {
    std::string directory; // working directory of the run
    std::string engine = "./engine";
    // Shell words after the engine (already quoted), and extra environment
    // assignments ("NAME=value ..."), as a test would type them.
    std::string arguments;
    std::string environment;
    std::string input;                     // TALVEX_INPUT, "" for none
    std::string stdoutPath = "stdout.txt"; // relative to `directory`
    std::string stderrPath = "stderr.txt";
    int limitSeconds = 120;
    // When set, `signal` is sent after `signalAfterSeconds`, and the engine
    // is killed when it has not ended five seconds later. The engine ends in
    // milliseconds; the margin is for loaded machines and sanitizer builds,
    // so only an engine that ignores the signal is caught.
    int signal = 0;
    int signalAfterSeconds = 0;
    // Bounds for a run that may try to take all memory, so a failing engine
    // cannot take the machine's: the address space (ulimit -v; not in
    // AddressSanitizer builds, whose shadow memory alone passes any bound),
    // and the resident size, checked every few milliseconds by RunEngine,
    // which kills the engine past it. 0: no bound.
    long addressSpaceKilobytes = 0;
    long residentLimitKilobytes = 0;
};

// Puts the build's engine program at `path`: a hard link where the file
// system allows (quick, small for sanitizer builds, and never a file open
// for writing that a run started meanwhile could inherit), else a copy.
void PlaceEngine(const std::string& path);

// Runs the engine to its end (or the time limit) and reads what it wrote.
EngineRun RunEngine(const EngineLaunch& launch);

// Only starts it, for a test that ends it itself: the engine's process id,
// or -1. The caller reaps it; the time limit and signal are not applied.
pid_t StartEngine(const EngineLaunch& launch);

} // namespace talvex::test
