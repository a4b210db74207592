// Game folders beyond the run tree's games/ (system/game-folders.txt), and
// the screenshot key, through the real engine.
#include "LauncherTree.h"
#include "common/FileHandle.h"
#include "common/Surface.h"

#include <gtest/gtest.h>
#include <regex>

using namespace talvex;
using namespace talvex::test;

using namespace runtree;

namespace {

// tests/games/counting counts its runs in save/runs and then ends.
const char* const CountingGame = "counting";

// The 6 skips the letters of "count=", so "count=2" gives 2. Text without it gives 0, which the
// tests read as a game that never ran.
int RunCount(const fs::path& game) {
    std::string text = ReadText(game / "save" / "runs");
    auto at = text.find("count=");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 6);
}

} // namespace

TEST(GameFolders, ListedFolderJoinsTheMenuAndTheRunTreeWinsANameClash) {
    EngineTree tree = LauncherTree("extra-folder");
    AddGame(tree, "first", "Zebra Quest", CountingGame);
    const fs::path authors = fs::path(tree.Root()) / "authors";
    AddGameAt(tree, "authors/second", "apple tale", CountingGame);
    AddGameAt(tree, "authors/first", "Shadowed", CountingGame); // hidden by games/first
    WriteText(fs::path(tree.Root()) / "system" / "game-folders.txt",
              "# comment\n\nauthors\n" + (fs::path(tree.Root()) / "missing").string() + "\n");
    // The menu: "apple tale", "Zebra Quest". Enter runs apple tale; Down and
    // Enter Zebra Quest (Shadowed, if listed, would be second); Escape ends.
    EngineRun run = Play(tree, "1000 press SPACE\n3000 press ENTER\n"
                               "6000 press DOWN\n6100 press ENTER\n9000 press ESCAPE\n");
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(1, RunCount(authors / "second"));
    EXPECT_EQ(1, RunCount(GameFolder(tree, "first")));
    EXPECT_EQ(0, RunCount(authors / "first"));

    // -game finds a game in the listed folder, and the run tree's first.
    EXPECT_EQ(0, Play(tree, "", "-game second").status);
    EXPECT_EQ(2, RunCount(authors / "second"));
    EXPECT_EQ(0, Play(tree, "", "-game first").status);
    EXPECT_EQ(2, RunCount(GameFolder(tree, "first")));
    EXPECT_EQ(0, RunCount(authors / "first"));
}

TEST(Screenshots, F12WritesTheGamesPixelsAndStillReachesTheGame) {
    struct Case {
        const char* setting;
        bool written;
    } cases[] = {{"", true}, {"ScreenshotKey=1\n", true}, {"ScreenshotKey=0\n", false}};
    for (const Case& c : cases) {
        EngineTree tree = LauncherTree("screenshot");
        // Fills its 200 × 100 screen with one colour and records the key it gets.
        tree.CopyTestGame("shot");
        WriteText(fs::path(tree.Root()) / "engine.ini",
                  std::string("[Video]\nDriver=headless.so\n"
                              "DefaultWidth=320\nDefaultHeight=240\n") +
                      c.setting);
        EngineRun run = Play(tree, "500 press F12\n", "-game shot");
        EXPECT_EQ(0, run.status) << run.errors;
        EXPECT_NE(std::string::npos,
                  ReadText(GameFolder(tree, "shot") / "save" / "key").find("key=13"))
            << c.setting;

        const fs::path folder = fs::path(tree.Root()) / "screenshots";
        if (!c.written) {
            EXPECT_FALSE(fs::exists(folder)) << c.setting;
            EXPECT_EQ("", run.errors);
            continue;
        }
        std::vector<fs::path> shots;
        for (const auto& entry : fs::directory_iterator(folder))
            shots.push_back(entry.path());
        ASSERT_EQ(1u, shots.size()) << c.setting;
        const std::string name = shots[0].filename().string();
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(shot-\d{8}-\d{6}\.png)"))) << name;
        EXPECT_EQ("screenshot written to " + shots[0].string() + "\n", run.errors);
        Surface picture;
        FilePtr file(std::fopen(shots[0].c_str(), "rb"));
        ASSERT_TRUE(file && picture.Load(file.get()));
        ASSERT_EQ(200, picture.Width());
        ASSERT_EQ(100, picture.Height());
        for (int y : {0, 50, 99})
            for (int x : {0, 100, 199})
                EXPECT_EQ((RGBA{10, 200, 30, 255}), picture.At(x, y)) << x << "," << y;
    }
}
