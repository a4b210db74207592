// The windowed driver as a player meets it: the real engine started with
// -game on a game that draws one picture and waits for a key, in a real X
// server, with and without a window manager. The window is read back from
// the server: after that single present it must show the picture filling
// the window as the scale rule says.
#include "XScreen.h"
#include "support/ChildProcess.h"
#include "support/EngineTree.h"
#include "support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace talvex;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

enum class Mode { Scale1, Scale0, FullScreen, TooLargeScale };

const char* ModeName(Mode mode) {
    switch (mode) {
    case Mode::Scale1:
        return "Scale=1";
    case Mode::Scale0:
        return "Scale=0";
    case Mode::FullScreen:
        return "full screen";
    case Mode::TooLargeScale:
        return "Scale=9";
    }
    return "?";
}

struct Case {
    int width = 0;
    int height = 0;
    Mode mode = Mode::Scale1;
    bool softwareRenderer = false;
    std::string screen = "1280x1024";

    std::string Name() const {
        return std::to_string(width) + "x" + std::to_string(height) + ", " + ModeName(mode) +
               (softwareRenderer ? ", SDL_RENDER_DRIVER=software" : ", default renderer") +
               ", desktop " + screen;
    }
};

// The game's picture: a white edge one pixel wide around four quadrants
// (red, green, blue, yellow), so a shift, a cut or a wrong scale shows.
RGBA ExpectedScreenPixel(int x, int y, int width, int height) {
    if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
        return RGBA{255, 255, 255, 255};
    bool right = x >= width / 2;
    bool bottom = y >= height / 2;
    if (!bottom)
        return right ? RGBA{0, 255, 0, 255} : RGBA{255, 0, 0, 255};
    return right ? RGBA{255, 255, 0, 255} : RGBA{0, 0, 255, 255};
}

// The window's caption while the game "Once" runs.
const char* const GameCaption = "Talvex \u2014 Once";

// Where the picture should be: the window's size, the scale and the
// picture's top-left in it.
struct Placement {
    int windowWidth = 0;
    int windowHeight = 0;
    int scale = 1;
    int left = 0;
    int top = 0;
};

Placement Expected(const Case& c, int screenWidth, int screenHeight,
                   const xscreen::Extents& frame) {
    Placement p;
    if (c.mode == Mode::FullScreen) {
        p.scale = std::max(1, std::min(screenWidth / c.width, screenHeight / c.height));
        p.windowWidth = screenWidth;
        p.windowHeight = screenHeight;
        p.left = (screenWidth - c.width * p.scale) / 2;
        p.top = (screenHeight - c.height * p.scale) / 2;
        return p;
    }
    if (c.mode == Mode::Scale1) {
        p.scale = 1;
    } else {
        // The largest scale at which the window and its frame fit the desktop.
        long roomWidth = screenWidth - frame.left - frame.right;
        long roomHeight = screenHeight - frame.top - frame.bottom;
        p.scale = std::max(1L, std::min(roomWidth / c.width, roomHeight / c.height));
    }
    p.windowWidth = c.width * p.scale;
    p.windowHeight = c.height * p.scale;
    return p;
}

// "" when the window shows the picture as placed, else what is wrong.
std::string Compare(const Case& c, const Placement& p, const xscreen::WindowPicture& shown) {
    std::ostringstream wrong;
    if (shown.width != p.windowWidth || shown.height != p.windowHeight) {
        wrong << "window is " << shown.width << "x" << shown.height << ", expected "
              << p.windowWidth << "x" << p.windowHeight;
        return wrong.str();
    }
    long count = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            int sx = x - p.left;
            int sy = y - p.top;
            bool inside = sx >= 0 && sy >= 0 && sx < c.width * p.scale && sy < c.height * p.scale;
            RGBA expected = inside
                                ? ExpectedScreenPixel(sx / p.scale, sy / p.scale, c.width, c.height)
                                : RGBA{0, 0, 0, 255};
            RGBA actual = shown.pixels[static_cast<size_t>(y) * shown.width + x];
            if (actual != expected && count++ == 0)
                wrong << "window pixel " << x << "," << y << " is " << int(actual.red) << ","
                      << int(actual.green) << "," << int(actual.blue) << ", expected "
                      << int(expected.red) << "," << int(expected.green) << ","
                      << int(expected.blue);
        }
    if (count)
        wrong << " (" << count << " pixels wrong, scale " << p.scale << ", picture at " << p.left
              << "," << p.top << ")";
    return wrong.str();
}

// One engine run: its own X server, window manager and run tree.
class Run {
public:
    Run(const Case& c, bool windowManager, const std::string& name)
        : case_(c), server_(std::make_unique<Xvfb>((c.screen + "x24").c_str())) {
        if (server_->Display().empty()) {
            failure_ = "Xvfb did not start";
            return;
        }
        display_ = std::make_unique<xscreen::Connection>(server_->Display());
        if (!*display_) {
            failure_ = "cannot connect to " + server_->Display();
            return;
        }
        int scale = c.mode == Mode::Scale1 ? 1 : c.mode == Mode::TooLargeScale ? 9 : 0;
        tree_ = std::make_unique<EngineTree>(
            name, TreeLayout().NoKeys().EngineIni(
                      "[Video]\nDriver=software.so\nDefaultWidth=320\nDefaultHeight=240\nScale=" +
                      std::to_string(scale) + "\nFullscreen=" +
                      (c.mode == Mode::FullScreen ? "1" : "0") + "\n[Audio]\nOutputDriver=0\n"));
        root_ = tree_->Root();
        // tests/games/draw-once, at the case's size.
        tree_->CopyTestGame("draw-once", "games/once");
        tree_->WriteFile("games/once/game.inf",
                         "name=Once\nscript=main.js\nscreen_width=" + std::to_string(c.width) +
                             "\nscreen_height=" + std::to_string(c.height) + "\n");

        ChildEnvironment environment;
        environment.Set("DISPLAY", server_->Display())
            .Unset("WAYLAND_DISPLAY")
            .Unset("SDL_VIDEODRIVER")
            .Unset("TALVEX_CLOCK")
            .Unset("TALVEX_INPUT")
            .Set("SDL_AUDIODRIVER", "dummy");
        if (c.softwareRenderer)
            environment.Set("SDL_RENDER_DRIVER", "software");
        else
            environment.Unset("SDL_RENDER_DRIVER");
        if (windowManager)
            windowManager_ = std::make_unique<ChildProcess>(
                root_.string(), std::vector<std::string>{"openbox", "--sm-disable"}, environment,
                (root_ / "openbox.txt").string());
        environment_ = environment;
    }

    // Starts the engine, once the window manager (if any) shows windows.
    void Start() {
        if (!failure_.empty())
            return;
        if (windowManager_ && !WaitFor([&] { return display_->WindowManagerShowsWindows(); })) {
            failure_ = "openbox did not start: " + tree_->ReadFile("openbox.txt");
            return;
        }
        engine_ = std::make_unique<ChildProcess>(
            root_.string(), std::vector<std::string>{"./engine", "-game", "once"}, environment_,
            (root_ / "output.txt").string());
    }

    // Looks once; true when this run has its verdict.
    bool Look() {
        if (!failure_.empty() || done_)
            return true;
        if (!engine_ || !engine_->Running()) {
            failure_ = "the engine ended: " + tree_->ReadFile("output.txt");
            return true;
        }
        xscreen::WindowId window = display_->FindViewableWindow(GameCaption);
        xscreen::WindowPicture shown;
        if (!window || !display_->ReadWindow(window, shown)) {
            // A window partly off the screen cannot be read either.
            last_ = window ? "the window cannot be read (partly off the screen?)"
                           : "no window is shown; windows titled " + std::string(GameCaption) +
                                 ":" + display_->DescribeWindows(GameCaption);
            matches_ = 0;
            return false;
        }
        Placement p = Expected(case_, display_->ScreenWidth(), display_->ScreenHeight(),
                               display_->FrameExtents(window));
        last_ = Compare(case_, p, shown);
        matches_ = last_.empty() ? matches_ + 1 : 0;
        // Twice in a row, a little apart: the picture stays.
        done_ = matches_ >= 2;
        return done_;
    }

    // Ends the engine; what went wrong, or "".
    std::string Finish() {
        if (engine_)
            engine_->Stop();
        if (failure_.empty() && !done_)
            failure_ = last_;
        if (failure_.empty() && case_.mode == Mode::TooLargeScale) {
            std::string output = tree_->ReadFile("output.txt");
            if (output.find("Scale=9") == std::string::npos)
                failure_ = "no line about the scale that does not fit: " + output;
        }
        return failure_;
    }

private:
    template <typename Condition> static bool WaitFor(Condition condition) {
        for (int attempt = 0; attempt < 500; ++attempt) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    Case case_;
    std::unique_ptr<Xvfb> server_;
    std::unique_ptr<xscreen::Connection> display_;
    std::unique_ptr<EngineTree> tree_;
    fs::path root_;
    std::unique_ptr<ChildProcess> windowManager_;
    ChildEnvironment environment_;
    std::unique_ptr<ChildProcess> engine_;
    std::string failure_;
    std::string last_;
    int matches_ = 0;
    bool done_ = false;
};

bool HaveProgram(const char* name) {
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const std::pair<int, int> sizes[] = {{320, 240}, {400, 300}, {256, 224}, {800, 600}};
    for (bool software : {false, true})
        for (Mode mode : {Mode::Scale1, Mode::Scale0, Mode::FullScreen})
            for (auto [width, height] : sizes)
                cases.push_back(Case{width, height, mode, software});
    // A desktop the 4× window fills exactly: a window manager's frame leaves
    // room only for 3×.
    cases.push_back(Case{320, 240, Mode::Scale0, false, "1280x960"});
    // Scale=9 does not fit: the largest scale that does, and a line saying so.
    cases.push_back(Case{320, 240, Mode::TooLargeScale, false});
    return cases;
}

// Runs the cases a few at a time (each is one engine waiting on its own X
// server) and reports every case that went wrong.
void RunCases(bool windowManager) {
    const std::vector<Case> cases = Cases();
    const size_t batch = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 2, 6);
    for (size_t first = 0; first < cases.size(); first += batch) {
        std::vector<std::unique_ptr<Run>> runs;
        for (size_t i = first; i < std::min(cases.size(), first + batch); ++i)
            runs.push_back(std::make_unique<Run>(cases[i], windowManager,
                                                 std::string(windowManager ? "wm-" : "bare-") +
                                                     std::to_string(i)));
        // The window managers start side by side; each engine once its own is ready.
        for (auto& run : runs)
            run->Start();
        // A generous bound for slow machines; a right picture ends the wait early.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            bool all = true;
            for (auto& run : runs)
                all = run->Look() && all;
            if (all || std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            std::string failure = runs[i]->Finish();
            EXPECT_EQ(failure, "") << cases[first + i].Name();
        }
    }
}

} // namespace

TEST(FirstFrame, FillsTheWindowWithoutWindowManager) {
    RunCases(false);
}

TEST(FirstFrame, FillsTheWindowUnderAWindowManager) {
    if (!HaveProgram("openbox"))
        GTEST_SKIP() << "openbox is not installed (scripts/install-deps installs it)";
    RunCases(true);
}
