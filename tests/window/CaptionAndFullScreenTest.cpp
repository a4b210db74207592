// The windowed driver's window as the desktop shows it, under a window
// manager in a real X server: the caption names the running game and the
// engine again once the game has ended, Alt+Enter twice gives the window
// back the size and place it had, and Alt+F4 ends the game with its saves.
#include "XScreen.h"
#include "support/ChildProcess.h"
#include "support/EngineTree.h"
#include "support/Xvfb.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <thread>

using namespace talvex;
using namespace talvex::test;

namespace {

bool WaitFor(const std::function<bool()>& condition, int seconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// An X server of 1280 × 1024, openbox on it, and a run tree whose engine
// shows a window (Scale=0: the largest that fits with the frame).
class Desktop {
public:
    explicit Desktop(const std::string& name)
        : server_("1280x1024x24"), display_(server_.Display()),
          tree_(name, TreeLayout().NoKeys().EngineIni(
                          "[Video]\nDriver=software.so\nScale=0\n[Audio]\nOutputDriver=0\n")) {
        environment_.Set("DISPLAY", server_.Display())
            .Unset("WAYLAND_DISPLAY")
            .Unset("SDL_VIDEODRIVER")
            .Unset("TALVEX_CLOCK")
            .Unset("TALVEX_INPUT")
            .Set("SDL_AUDIODRIVER", "dummy");
    }

    // Empty when the desktop is ready, else why not.
    std::string Start() {
        if (server_.Display().empty() || !display_)
            return "no X server";
        windowManager_ = std::make_unique<ChildProcess>(
            tree_.Root(), std::vector<std::string>{"openbox", "--sm-disable"}, environment_,
            tree_.Path("openbox.txt"));
        if (!WaitFor([&] { return display_.WindowManagerShowsWindows(); }))
            return "openbox did not start: " + tree_.ReadFile("openbox.txt");
        return "";
    }

    void StartEngine(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{"./engine"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        engine_ = std::make_unique<ChildProcess>(tree_.Root(), command, environment_,
                                                 tree_.Path("output.txt"));
    }

    EngineTree& Tree() { return tree_; }
    ChildProcess& Engine() { return *engine_; }
    xscreen::Connection& Display() { return display_; }
    ChildEnvironment& Environment() { return environment_; }
    std::string Output() { return tree_.ReadFile("output.txt"); }

private:
    Xvfb server_;
    xscreen::Connection display_;
    EngineTree tree_;
    ChildEnvironment environment_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::unique_ptr<ChildProcess> engine_;
};

bool HaveOpenbox() {
    return std::system("command -v openbox >/dev/null 2>&1") == 0;
}

// The window's place once it has stayed the same for a moment.
bool SettledPlace(xscreen::Connection& display, xscreen::WindowId window, xscreen::Place& place,
                  const std::function<bool(const xscreen::Place&)>& wanted) {
    xscreen::Place last;
    int same = 0;
    return WaitFor([&] {
        xscreen::Place now;
        if (!display.WindowPlace(window, now))
            return false;
        same = now == last && wanted(now) ? same + 1 : 0;
        last = now;
        place = now;
        return same >= 4;
    });
}

} // namespace

TEST(Window, CaptionNamesTheRunningGameAndTheEngineAfterIt) {
    if (!HaveOpenbox())
        GTEST_SKIP() << "openbox is not installed (scripts/install-deps installs it)";
    Desktop desktop("caption");
    ASSERT_EQ(desktop.Start(), "");
    desktop.Tree().CopyTestGame("short-game", "games/short");
    // The intro's key, then the menu's Enter on the one game.
    desktop.Tree().WriteFile("keys.txt", "1000 press ENTER\n4000 press ENTER\n");
    desktop.Environment().Set("TALVEX_INPUT", desktop.Tree().Path("keys.txt"));
    desktop.StartEngine({});
    xscreen::Connection& display = desktop.Display();
    ASSERT_TRUE(WaitFor([&] { return display.FindViewableWindow("Talvex") != 0; }))
        << desktop.Output();
    ASSERT_TRUE(WaitFor([&] {
        return display.FindViewableWindow("Talvex \u2014 Short Game") != 0;
    })) << "windows: "
        << display.DescribeWindows("Talvex") << "\n"
        << desktop.Output();
    EXPECT_TRUE(WaitFor([&] { return display.FindViewableWindow("Talvex") != 0; }))
        << "the caption stayed the game's after it ended\n"
        << desktop.Output();
}

TEST(Window, LeavingFullScreenGivesBackTheWindowsSizeAndPlace) {
    if (!HaveOpenbox())
        GTEST_SKIP() << "openbox is not installed (scripts/install-deps installs it)";
    Desktop desktop("fullscreen");
    ASSERT_EQ(desktop.Start(), "");
    desktop.Tree().CopyTestGame("loop");
    desktop.StartEngine({"-game", "loop"});
    xscreen::Connection& display = desktop.Display();
    xscreen::WindowId window = 0;
    ASSERT_TRUE(WaitFor([&] {
        return (window = display.FindViewableWindow("Talvex \u2014 Loop"));
    })) << desktop.Output();
    const int width = display.ScreenWidth();
    const int height = display.ScreenHeight();
    auto windowed = [&](const xscreen::Place& p) { return p.width < width && p.width > 0; };
    auto full = [&](const xscreen::Place& p) { return p.width == width && p.height == height; };

    xscreen::Place before;
    ASSERT_TRUE(SettledPlace(display, window, before, windowed)) << desktop.Output();
    display.PressAltEnter(window);
    xscreen::Place fullScreen;
    ASSERT_TRUE(SettledPlace(display, window, fullScreen, full))
        << fullScreen.width << "x" << fullScreen.height << "\n"
        << desktop.Output();
    display.PressAltEnter(window);
    xscreen::Place after;
    ASSERT_TRUE(SettledPlace(display, window, after, windowed))
        << after.width << "x" << after.height << "\n"
        << desktop.Output();
    EXPECT_EQ(after, before) << "before " << before.width << "x" << before.height << "+" << before.x
                             << "+" << before.y << ", after " << after.width << "x" << after.height
                             << "+" << after.x << "+" << after.y;
}

// Alt+F4 in the window ends the engine at once, as closing it does: the
// saves the script wrote are on disk and the exit code is 0.
TEST(Window, AltF4EndsTheGameWithItsSaves) {
    if (!HaveOpenbox())
        GTEST_SKIP() << "openbox is not installed (scripts/install-deps installs it)";
    Desktop desktop("alt-f4");
    ASSERT_EQ(desktop.Start(), "");
    desktop.Tree().CopyTestGame("saver");
    // Says when the saves are written, then waits for keys for ever.
    desktop.Tree().WriteFile("games/saver/scripts/alt-f4.js",
                             "Link('saves.js');\n"
                             "function game() {\n"
                             "  WriteSaves(); console.log('written'); FlipScreen();\n"
                             "  while (true) GetKey();\n"
                             "}\n");
    desktop.Tree().WriteFile("games/saver/game.inf", "name=Saver\nscript=alt-f4.js\n");
    desktop.StartEngine({"-game", "saver"});
    xscreen::Connection& display = desktop.Display();
    xscreen::WindowId window = 0;
    ASSERT_TRUE(WaitFor([&] {
        return (window = display.FindViewableWindow("Talvex \u2014 Saver"));
    })) << desktop.Output();
    ASSERT_TRUE(WaitFor([&] { return desktop.Output().find("written") != std::string::npos; }))
        << desktop.Output();
    display.PressAltF4(window);
    ChildProcess& engine = desktop.Engine();
    ASSERT_TRUE(WaitFor([&] { return !engine.Running(); }, 10)) << desktop.Output();
    EXPECT_TRUE(WIFEXITED(engine.Status()) && WEXITSTATUS(engine.Status()) == 0)
        << engine.Status() << "\n"
        << desktop.Output();
    EXPECT_NE(desktop.Tree().ReadFile("games/saver/save/slot.sav").find("gold=7\n"),
              std::string::npos);
    EXPECT_NE(desktop.Tree().ReadFile("games/saver/save/hold.sav").find("name=Ann\n"),
              std::string::npos);
    EXPECT_FALSE(desktop.Tree().Exists("games/saver/save/unwritten.sav"));
}
