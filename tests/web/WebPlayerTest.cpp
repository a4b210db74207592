// The web player in headless Chromium against the native engine: the demo
// played with the same keys shows the same frames pixel for pixel, a save
// survives a second start of the page, script errors and missing files say
// what the native engine says, and the stop button ends a script that never
// returns. Each case serves the player and its games from a scratch run tree
// (tests/web/run-page) and reads the page's test report.
#include "../demo/DemoRun.h"
#include "PageRun.h"
#include "support/FileContents.h"
#include "support/Scratch.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace talvex;
using namespace talvex::test;

namespace {

// make web stages the player; a build without it cannot run these cases.
#define REQUIRE_PLAYER()                                                                           \
    ASSERT_TRUE(PlayerStaged()) << "no web player page in " << PlayerDir()                         \
                                << " (make web stages it)"

// What the native engine and the page are both given: the virtual clock and
// the playback file at the same place in the run tree.
PageConfig Deterministic(const std::string& keys) {
    PageConfig config;
    config.environment["TALVEX_CLOCK"] = "virtual";
    config.environment["TALVEX_INPUT"] = "/talvex/input.txt";
    config.extraFiles["/talvex/input.txt"] = keys;
    return config;
}

std::string Messages(const PageReport& report) {
    std::string text;
    for (const PageMessage& message : report.messages)
        text += message.text + "\n";
    return text;
}

// The first pixel where two frames differ, for the failure message.
std::string FirstDifference(const Surface& a, const Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " against " +
               std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y)) {
                const RGBA& p = a.At(x, y);
                const RGBA& q = b.At(x, y);
                char text[160];
                std::snprintf(text, sizeof text,
                              "first at (%d, %d): native %d,%d,%d,%d, web %d,%d,%d,%d", x, y, p.red,
                              p.green, p.blue, p.alpha, q.red, q.green, q.blue, q.alpha);
                return text;
            }
    return "none";
}

TEST(WebPlayer, TheDemoShowsTheNativeFramesPixelForPixel) {
    REQUIRE_PLAYER();
    EngineTree tree("demo", DemoLayout());
    const std::string keys = WalkToTheRune();
    const int every = 10;
    DemoRun native = Play(tree, "demo", keys, every);
    ASSERT_EQ(native.exitCode, 0) << native.standardError;
    ASSERT_GT(native.frames.size(), 100u);

    PageConfig config = Deterministic(keys);
    config.environment["TALVEX_CAPTURE_DIR"] = "/capture";
    config.environment["TALVEX_CAPTURE_EVERY"] = std::to_string(every);
    config.collect = {"/capture"};
    PageRun page(tree.Path("page"), tree.Path("games"));
    PageReport web = page.Open("demo", config, 300);
    ASSERT_TRUE(web.arrived) << web.failure;
    EXPECT_EQ(web.exitCode, 0) << web.standardError;
    EXPECT_EQ(web.standardError, native.standardError);

    // The same frame numbers captured, and each the same picture; the web
    // frames are kept beside the run for a look at a failure.
    std::map<int, std::string> frames = CollectedFrames(web, "/capture");
    std::vector<int> nativeNumbers, webNumbers;
    for (const CapturedFrame& frame : native.frames)
        nativeNumbers.push_back(frame.number);
    for (const auto& [number, png] : frames)
        webNumbers.push_back(number);
    ASSERT_EQ(webNumbers, nativeNumbers);
    int differing = 0;
    for (const CapturedFrame& frame : native.frames) {
        std::string path = page.Folder() + "/frames/frame-" + std::to_string(frame.number) + ".png";
        WriteText(path, frames[frame.number]);
        Surface picture = LoadPng(path);
        if (!SamePixels(frame.picture, picture) && differing++ < 3)
            ADD_FAILURE() << "frame " << frame.number << " differs, "
                          << FirstDifference(frame.picture, picture) << " (" << path << ")";
    }
    EXPECT_EQ(differing, 0) << "of " << native.frames.size() << " frames";
}

// The page keeps the game's saves in the browser: a second start of the page
// in the same profile reads what the first wrote.
TEST(WebPlayer, ASaveWrittenInThePageIsThereAfterAReload) {
    REQUIRE_PLAYER();
    EngineTree tree("saves", TreeLayout().PressEnterUntil(5000));
    tree.CopyTestGame("visits");
    PageRun page(tree.Path("page"), tree.Path("games"));
    PageConfig config = Deterministic(tree.ReadFile("keys.txt"));

    PageReport first = page.Open("visits", config);
    ASSERT_TRUE(first.arrived) << first.failure;
    EXPECT_EQ(Messages(first), "visit 1\n") << first.standardError;
    EXPECT_EQ(first.saves, std::vector<std::string>{"visits.sav"});

    PageReport second = page.Open("visits", config);
    ASSERT_TRUE(second.arrived) << second.failure;
    EXPECT_EQ(Messages(second), "visit 2\n") << second.standardError;
}

// The native engine's message for each game, then the page's: the same
// text, with the script's file and line.
struct ErrorCase {
    const char* game;
    const char* script;
};

void PrintTo(const ErrorCase& error, std::ostream* out) {
    *out << error.game << " with " << error.script;
}

// Cases are named by their script (".../SameMessage.AsNatively/thrown").
std::string ScriptName(const testing::TestParamInfo<ErrorCase>& info) {
    std::string script = info.param.script;
    return script.substr(0, script.find('.'));
}

// What the screen shows of a message standard error has: the line without
// the place in the script that leads it ("scripts/image.js:4: ").
std::string ScreenText(const std::string& errors) {
    return std::regex_replace(errors, std::regex("^[^\n:]+\\.js:[0-9]+: "), "",
                              std::regex_constants::format_first_only);
}

class SameMessage : public testing::TestWithParam<ErrorCase> {};

TEST_P(SameMessage, AsNatively) {
    REQUIRE_PLAYER();
    const ErrorCase& error = GetParam();
    EngineTree tree(std::string(error.game) + "-" + error.script,
                    TreeLayout().PressEnterUntil(5000));
    tree.CopyTestGame(error.game);
    tree.WriteFile(std::string("games/") + error.game + "/game.inf",
                   std::string("name=Errors\nscript=") + error.script + "\n");
    EngineRun native = tree.Run("-game " + std::string(error.game));
    ASSERT_FALSE(native.hung);
    ASSERT_NE(native.errors, "") << "the native engine said nothing";

    PageRun page(tree.Path("page"), tree.Path("games"));
    PageReport web = page.Open(error.game, Deterministic(tree.ReadFile("keys.txt")));
    ASSERT_TRUE(web.arrived) << web.failure;
    EXPECT_EQ(Messages(web), ScreenText(native.errors));
    EXPECT_EQ(web.standardError + "\n", native.errors);
    EXPECT_EQ(web.exitCode, native.status);
}

INSTANTIATE_TEST_SUITE_P(
    ScriptErrors, SameMessage,
    testing::Values(ErrorCase{"script-errors", "thrown.js"},     // thrown in a linked file
                    ErrorCase{"script-errors", "reference.js"},  // an undefined name
                    ErrorCase{"script-errors", "arguments.js"}), // a native's argument count
    ScriptName);

INSTANTIATE_TEST_SUITE_P(MissingFiles, SameMessage,
                         testing::Values(ErrorCase{"missing-files", "image.js"}, // LoadImage
                                         ErrorCase{"missing-files", "link.js"},  // Link
                                         ErrorCase{"missing-files",
                                                   "nowhere.js"}), // the game's script
                         ScriptName);

// The stop button ends a script that never returns (the worker cannot
// answer anything while it runs), and the page still reports.
TEST(WebPlayer, TheStopButtonEndsAScriptThatNeverReturns) {
    REQUIRE_PLAYER();
    EngineTree tree("runaway", TreeLayout().NoKeys());
    tree.CopyTestGame("runaway");
    PageRun page(tree.Path("page"), tree.Path("games"));
    PageConfig config = Deterministic("");
    config.stopAfterMs = 500;
    PageReport web = page.Open("runaway", config, 60);
    ASSERT_TRUE(web.arrived) << web.failure;
    EXPECT_TRUE(web.stopped);
}

} // namespace
