// The windowed driver's present and the engine's start and end, as a
// player meets them: the real engine program, with the headless driver and
// with the windowed one in an X server of its own (Xvfb).
// - Present: a game that only calls FlipScreen for 1.5 s (after 0.3 s of
//   warm-up) times it with GetTime, at Scale=1; the windowed figure less
//   the headless one is what showing the frame in a window costs.
// - Start and end: a game that presents one frame, says so on standard
//   error, writes a save and returns; from the program's start to that line,
//   and from the save's last write (its modification time) to the end of
//   the process. Sound is the machine's default output.
// - The demo: start to its first presented frame (the headless driver's
//   capture of frame 1) and its resident memory 2 s in, with the title's
//   MIDI music playing: sound goes to SDL's disk output (into /dev/null),
//   a real output as far as the engine knows, since without one no music
//   is played.
#include "bench/BenchEngine.h"
#include "bench/BenchTables.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"
#include "support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace talvex::bench {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Starts = 7;

const char* const FlipScript = R"(function game() {
  var warm = GetTime() + 300;
  while (GetTime() < warm) FlipScreen();
  var frames = 0, start = GetTime();
  while (GetTime() - start < 1500) { FlipScreen(); ++frames; }
  console.log('flip ' + frames + ' ' + (GetTime() - start));
}
)";

const char* const StartEndScript = R"(function game() {
  FlipScreen();
  console.log('first frame');
  var save = OpenFile('end.sav');
  save.write('written', 1);
}
)";

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Pause() {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

fs::path MakeTree(const std::string& name, const std::string& driver, const std::string& script,
                  int width, int height) {
    fs::path root = MakeEngineTree(name);
    std::ofstream(root / "engine.ini") << "[Video]\nDriver=" << driver << "\nScale=1\n";
    fs::path game = root / "games" / "g";
    fs::create_directories(game / "scripts");
    std::ofstream(game / "game.inf")
        << "script=main.js\nscreen_width=" << width << "\nscreen_height=" << height << "\n";
    std::ofstream(game / "scripts" / "main.js") << script;
    return root;
}

enum class Sound { Dummy, Default, Disk };

test::ChildEnvironment Environment(const std::string& display, Sound sound) {
    test::ChildEnvironment environment = EngineEnvironment();
    if (!display.empty())
        environment.Set("DISPLAY", display);
    if (sound == Sound::Default)
        environment.Unset("SDL_AUDIODRIVER");
    else if (sound == Sound::Disk)
        environment.Set("SDL_AUDIODRIVER", "disk").Set("SDL_DISKAUDIOFILE", "/dev/null");
    return environment;
}

// Microseconds per FlipScreen; 0 when the game gave no figure.
double FlipMicroseconds(const std::string& driver, const std::string& display, int width,
                        int height) {
    fs::path root = MakeTree("present", driver, FlipScript, width, height);
    const fs::path output = root / "output.txt";
    test::ChildProcess engine(root.string(), {"./engine", "-game", "g"},
                              Environment(display, Sound::Dummy), output.string());
    std::string printed;
    return MicrosecondsPerFrame(engine, output, "flip", printed);
}

double SecondsSinceEpoch(const struct timespec& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

struct StartEnd {
    double firstFrameMs = 0;
    double endAfterSaveMs = 0;
};

// One start of the start-and-end game; false when it did not get through.
bool RunStartEnd(const fs::path& root, const std::string& display, StartEnd& figures) {
    const fs::path output = root / "output.txt";
    const fs::path save = root / "games" / "g" / "save" / "end.sav";
    fs::remove(save);
    fs::remove(output);
    const auto start = Clock::now();
    test::ChildProcess engine(root.string(), {"./engine", "-game", "g"},
                              Environment(display, Sound::Default), output.string());
    bool first = false;
    while (engine.Running() && Clock::now() - start < std::chrono::seconds(20)) {
        if (!first && test::ReadText(output).find("first frame") != std::string::npos) {
            first = true;
            figures.firstFrameMs =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        Pause();
    }
    struct timespec ended;
    clock_gettime(CLOCK_REALTIME, &ended);
    struct stat written;
    if (!first || engine.Running() || stat(save.c_str(), &written) != 0)
        return false;
    figures.endAfterSaveMs = (SecondsSinceEpoch(ended) - SecondsSinceEpoch(written.st_mtim)) * 1000;
    return true;
}

void PrintStartEnd(const std::string& what, const std::string& driver, const std::string& display) {
    fs::path root = MakeTree("start-end", driver, StartEndScript, 320, 240);
    std::vector<double> firsts, ends;
    for (int i = 0; i < Starts; ++i) {
        StartEnd figures;
        if (RunStartEnd(root, display, figures)) {
            firsts.push_back(figures.firstFrameMs);
            ends.push_back(figures.endAfterSaveMs);
        }
    }
    if (firsts.empty()) {
        std::printf("  %-10s did not run: %s\n", what.c_str(),
                    test::ReadText(root / "output.txt").c_str());
        return;
    }
    std::printf("  %-10s first frame %6.1f ms (%5.1f-%5.1f)   end after the last save %5.1f ms "
                "(%5.1f-%5.1f)\n",
                what.c_str(), Median(firsts), *std::min_element(firsts.begin(), firsts.end()),
                *std::max_element(firsts.begin(), firsts.end()), Median(ends),
                *std::min_element(ends.begin(), ends.end()),
                *std::max_element(ends.begin(), ends.end()));
}

long ResidentHighWaterKb(pid_t pid) {
    std::string status = test::ReadText("/proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

void PrintDemo() {
    fs::path root = MakeEngineTree("demo");
    fs::copy(DistDirectory() / "games" / "demo", root / "games" / "demo",
             fs::copy_options::recursive);
    const fs::path captures = root / "captures";
    std::vector<double> firsts, memory;
    for (int i = 0; i < Starts; ++i) {
        fs::remove_all(captures);
        fs::create_directories(captures);
        test::ChildEnvironment capture = Environment("", Sound::Disk);
        capture.Set("TALVEX_CAPTURE_DIR", captures.string()).Set("TALVEX_CAPTURE_EVERY", "1");
        const auto start = Clock::now();
        {
            test::ChildProcess engine(root.string(), {"./engine", "-game", "demo"}, capture,
                                      (root / "output.txt").string());
            while (engine.Running() && Clock::now() - start < std::chrono::seconds(10)) {
                if (!fs::is_empty(captures)) {
                    firsts.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    break;
                }
                Pause();
            }
        }
        // Without captures, which would add their own work.
        test::ChildProcess engine(root.string(), {"./engine", "-game", "demo"},
                                  Environment("", Sound::Disk), (root / "output.txt").string());
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long kilobytes = engine.Running() ? ResidentHighWaterKb(engine.Pid()) : -1;
        if (kilobytes > 0)
            memory.push_back(static_cast<double>(kilobytes) / 1024);
    }
    if (firsts.empty() || memory.empty()) {
        std::printf("  demo       did not run: %s\n", test::ReadText(root / "output.txt").c_str());
        return;
    }
    std::printf("  demo       first frame %6.1f ms (%5.1f-%5.1f)   resident memory at 2 s %5.1f MB "
                "(goals: 100 ms, 80 MB)\n",
                Median(firsts), *std::min_element(firsts.begin(), firsts.end()),
                *std::max_element(firsts.begin(), firsts.end()), Median(memory));
}

} // namespace

void RunWindowAndStartChecks() {
    test::Xvfb server("2560x1440x24");
    const std::string display = server.Display();
    std::printf("\nPresent: FlipScreen of an empty frame in the engine, Scale=1, median of 3 "
                "runs of 1.5 s (goal: windowed - headless <= 300 us at 640x480, <= 1500 us "
                "at 1920x1080)\n");
    std::printf("  %-10s %12s %12s %12s\n", "size", "headless us", "windowed us", "difference");
    const int sizes[][2] = {{640, 480}, {1920, 1080}};
    for (const auto& size : sizes) {
        std::vector<double> headless, windowed;
        for (int run = 0; run < 3; ++run) {
            headless.push_back(FlipMicroseconds("headless.so", "", size[0], size[1]));
            if (!display.empty())
                windowed.push_back(FlipMicroseconds("software.so", display, size[0], size[1]));
        }
        const double h = Median(headless), w = Median(windowed);
        char name[32];
        std::snprintf(name, sizeof name, "%dx%d", size[0], size[1]);
        if (display.empty() || w <= 0)
            std::printf("  %-10s %12.1f %12s\n", name, h, "no Xvfb");
        else
            std::printf("  %-10s %12.1f %12.1f %12.1f\n", name, h, w, w - h);
    }
    std::printf("\nStart and end: a game that presents one frame, writes a save and returns, "
                "median (range) of %d starts (goal: the end within 20 ms of the save)\n",
                Starts);
    PrintStartEnd("headless", "headless.so", "");
    if (!display.empty())
        PrintStartEnd("windowed", "software.so", display);
    PrintDemo();
}

} // namespace talvex::bench
