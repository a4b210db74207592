// The message box of a start-up failure (a screen size the driver cannot
// make), shown by the windowed driver in a real X server: SDL shows it from
// a forked copy of the engine, which must end with the engine however the
// engine ends.
#include "support/ChildProcess.h"
#include "support/EngineTree.h"
#include "support/Scratch.h"
#include "support/Xvfb.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

// A copy of the engine (its command is the engine's, not a program it
// started, such as a session-bus launcher) whose parent is `parent`, or 0.
pid_t EngineChildOf(pid_t parent) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (command) state ppid ...: the command may hold blanks.
        size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        long ppid = 0;
        size_t open = line.find('(');
        const bool engine = open != std::string::npos && open < close &&
                            line.compare(open + 1, close - open - 1, "engine") == 0;
        if (engine && std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 &&
            ppid == parent)
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

// Whether `pid` is gone (a zombie counts as gone: it runs no more).
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

template <typename Condition> bool WaitFor(Condition condition, int seconds) {
    for (int attempt = 0; attempt < seconds * 50; ++attempt) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(MessageBox, KillingTheEngineDuringTheBoxLeavesNoProcessBehind) {
    Xvfb server("1024x768x24");
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    EngineTree tree(TestName(), TreeLayout().NoKeys().EngineIni(
                                    "[Video]\nDriver=software.so\nDefaultWidth=320\n"
                                    "DefaultHeight=240\n[Audio]\nOutputDriver=0\n"));
    tree.CopyTestGame("quiet", "games/sized");
    tree.WriteFile("games/sized/game.inf", "script=main.js\nscreen_width=0\n");
    ChildEnvironment environment;
    environment.Set("DISPLAY", server.Display())
        .Unset("WAYLAND_DISPLAY")
        .Unset("SDL_VIDEODRIVER")
        .Unset("TALVEX_CLOCK")
        .Unset("TALVEX_INPUT")
        .Unset("TALVEX_MESSAGE_BOX")
        .Set("SDL_AUDIODRIVER", "dummy");
    ChildProcess engine(tree.Root(), {"./engine", "-game", "sized"}, environment,
                        tree.Path("output.txt"));
    // The message is written before the box is shown.
    const std::string message = "Could not switch resolutions\ngame.inf: ";
    pid_t box = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            const bool written = tree.ReadFile("output.txt").find(message) != std::string::npos;
            box = written && engine.Running() ? EngineChildOf(engine.Pid()) : 0;
            return box != 0 || !engine.Running();
        },
        20));
    ASSERT_NE(box, 0) << "no message box was shown: " << tree.ReadFile("output.txt");

    kill(engine.Pid(), SIGKILL);
    EXPECT_TRUE(WaitFor([&] { return !engine.Running(); }, 5));
    const bool boxEnded = WaitFor([&] { return Gone(box); }, 5);
    if (!boxEnded)
        kill(box, SIGKILL); // not this test's child: ended here so it cannot linger
    EXPECT_TRUE(boxEnded) << "the message box's process " << box << " outlived the engine";
}

} // namespace
