// Idle cost: the real engine (headless driver, real clock, no input) left
// waiting for a few seconds; its CPU time comes from /proc/<pid>/stat.
#include "bench/BenchEngine.h"
#include "bench/BenchTables.h"
#include "support/FileContents.h"
#include "support/MapFixture.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace talvex::bench {

namespace fs = std::filesystem;

namespace {

constexpr double MeasuredSeconds = 3.0;

struct IdleCase {
    const char* what;
    const char* script;
    bool withMap;
};

// The exit message waits for a key too. A game whose native is missing
// ends with a "not defined" message, which the check reports as skipped.
const IdleCase Cases[] = {
    {"key wait (exit message)", "function game() { ExitMessage('waiting'); }\n", false},
    {"GetKey", "function game() { GetKey(); }\n", false},
    {"Delay", "function game() { Delay(600000); }\n", false},
    {"MapEngine", "function game() { ChangeMap('idle.rmp'); MapEngine(); }\n", true},
    {"menu",
     "function game() { var m = Menu(); m.addItem('one'); m.addItem('two');\n"
     "  m.executeVertical(16, 16, 200, 100, 16); }\n",
     false},
};

// utime + stime in clock ticks; -1 when the process is gone.
long long CpuTicks(pid_t pid) {
    std::string stat = test::ReadText("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Fields after the name: state is 3rd overall; utime and stime are 14th, 15th.
    long long utime = 0, stime = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14)
            utime = std::stoll(field);
        else if (index == 15)
            stime = std::stoll(field);
    }
    return utime + stime;
}

fs::path MakeTree(const IdleCase& c, int index) {
    fs::path root =
        MakeEngineTree("idle/" + std::to_string(index), "DefaultWidth=320\nDefaultHeight=240\n");
    fs::create_directories(root / "games" / "idle" / "scripts");
    std::ofstream(root / "games" / "idle" / "game.inf") << "script=main.js\n";
    std::ofstream(root / "games" / "idle" / "scripts" / "main.js") << c.script;
    if (c.withMap) {
        // A still map: one layer of plain tiles, nobody on it.
        test::fixture::MapPlan plan;
        plan.tileset = test::fixture::PlainTiles(2);
        plan.AddLayer(40, 30, 1);
        test::fixture::WriteBytes((root / "games" / "idle" / "maps" / "idle.rmp").string(),
                                  plan.Build());
    }
    return root;
}

} // namespace

void RunIdleChecks() {
    std::printf("\nIdle cost: share of one core over %.0f s (goal < 5 %%)\n", MeasuredSeconds);
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    int index = 0;
    for (const IdleCase& c : Cases) {
        fs::path root = MakeTree(c, index++);
        pid_t pid = StartEngine(root, "idle");
        if (pid < 0) {
            std::printf("  %-26s could not start the engine\n", c.what);
            continue;
        }
        // Start-up (driver, script) is not idle time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        long long before = CpuTicks(pid);
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(MeasuredSeconds));
        long long after = CpuTicks(pid);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        bool exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        std::string errors = test::ReadText(root / "stderr.txt");
        if (errors.find("not defined") != std::string::npos) {
            std::printf("  %-26s skipped: the native is not there yet\n", c.what);
            continue;
        }
        if (exited || before < 0 || after < 0) {
            std::printf("  %-26s the engine ended early: %s\n", c.what, errors.c_str());
            continue;
        }
        double percent = 100.0 * static_cast<double>(after - before) / ticksPerSecond / seconds;
        std::printf("  %-26s %5.2f %% of one core %s\n", c.what, percent,
                    percent < 5 ? "(ok)" : "(over the goal)");
    }
}

} // namespace talvex::bench
