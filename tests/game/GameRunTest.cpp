// Games run end to end through the real engine with the headless driver:
// loading, the exit message paths, the -game rule, packages and save files.
#include "support/EngineTree.h"
#include "support/PackageFixture.h"
#include "support/Scratch.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace talvex::test;

namespace {

// The closing newline lets a test append further keys directly, as ExitMessageResolution does with
// screen_width.
const std::string Inf = "script=main.js\n";

// game.inf running `script` of the game's scripts/.
std::string Runs(const std::string& script) {
    return "script=" + script + "\n";
}

// The games below are in tests/games/: exit-messages holds one script per
// way a game can end, and each case's game.inf chooses one.
TEST(GameRun, ExitMessagePaths) {
    struct Case {
        const char* what;
        std::string inf;
        std::string expected;   // in standard error
        std::string unexpected; // never in standard error
    };
    std::vector<Case> cases = {
        {"no script entry", "screen_width=320\n",
         "Script error in '', line: 0\n\nFile scripts/ not found\n", ""},
        {"missing script", Runs("gone.js"), "File scripts/gone.js not found", ""},
        {"no game function", Runs("no-game-function.js"),
         "Error: Game script did not contain the function 'game'", ""},
        {"top-level ExitMessage", Runs("top-level-exit.js"),
         "scripts/top-level-exit.js:1: first\nError: Could not load game script "
         "'top-level-exit.js'",
         ""},
        {"message from game", Runs("message-from-game.js"), "Goodbye!", ""},
        {"script error", Runs("script-error.js"),
         "Script error in 'scripts/script-error.js', line: 3\n\nReferenceError: missingFunction "
         "is not defined\n",
         ""},
        {"syntax error on the first line", Runs("syntax-error.js"),
         "Script error in 'scripts/syntax-error.js', line: 1\n\nSyntaxError:", ""},
        {"missing parenthesis noticed on the next line", Runs("missing-parenthesis.js"),
         "Script error in 'scripts/missing-parenthesis.js', line: 4\n\nSyntaxError:", ""},
        {"thrown value", Runs("thrown-value.js"),
         "Script error in 'scripts/thrown-value.js', line: 2\n", ""},
        {"argument count", Runs("argument-count.js"),
         "Script error in 'scripts/argument-count.js', line: 2\n\nExitMessage called with less "
         "than 1 parameters",
         ""},
        {"method argument count", Runs("method-argument-count.js"),
         "Script error in 'scripts/method-argument-count.js', line: 4\n\ntvSurfaceBlit called "
         "with less than 2 parameters",
         ""},
        {"PlayAnimation returns true even when it cannot play", Runs("play-animation.js"),
         "result true", ""},
        {"script name in another case", Runs("MAIN.JS"), "found", ""},
        {"script climbing out", Runs("../../../outside.js"),
         "File scripts/../../../outside.js not found", "escaped"},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.WriteFile("outside.js", "function game() { ExitMessage('escaped'); }\n");
        tree.CopyTestGame("exit-messages", "games/demo");
        tree.WriteFile("games/demo/game.inf", c.inf);
        EngineRun run = tree.Run("-game demo");
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << c.what << "\nstandard error:\n"
                                                                  << run.errors;
        if (!c.unexpected.empty()) {
            EXPECT_EQ(run.errors.find(c.unexpected), std::string::npos) << c.what << run.errors;
        }
    }
}

TEST(GameRun, GameThatReturnsShowsNothing) {
    EngineTree tree(TestName());
    tree.CopyTestGame("exit-messages", "games/demo");
    tree.WriteFile("games/demo/game.inf", Runs("returns.js"));
    EngineRun run = tree.Run("-game demo");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors.find("rror"), std::string::npos) << run.errors;
}

// The exit message is drawn at the default resolution, except after a
// failed load, which leaves the game's own; game.inf's default is 320 x 240.
// (engine.ini's default here is 256 x 192.)
TEST(GameRun, ExitMessageResolution) {
    const std::string large = "screen_width=640\nscreen_height=480\n";
    struct Case {
        const char* what;
        std::string inf;
        int width, height;
    } cases[] = {
        {"game ended", Runs("message-from-game.js") + large, 256, 192},
        {"script error while loading", Runs("load-error.js") + large, 256, 192},
        // A script that stops without an error fails the load.
        {"failed load", Runs("top-level-exit.js") + large, 640, 480},
        {"failed load, sizes from the defaults", Runs("top-level-exit.js"), 320, 240},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.WriteFile("engine.ini",
                       "[Video]\nDriver=headless.so\nDefaultWidth=256\nDefaultHeight=192\n");
        tree.CopyTestGame("exit-messages", "games/demo");
        tree.WriteFile("games/demo/game.inf", c.inf);
        tree.WriteFile("keys.txt", "5 press ENTER\n"); // few frames to capture
        EngineRun run = tree.Run("-game demo", "TALVEX_CAPTURE_DIR='" + tree.Root() + "'");
        int width = 0, height = 0;
        ASSERT_TRUE(tree.PngSize("frame-000001.png", width, height)) << c.what << run.errors;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
}

// Only the last message is shown (tests/game/SaveFileTest.cpp), but each
// goes to standard error as it is given, with the script line that gave it,
// so the first cause of a chain of failures is in the terminal.
TEST(GameRun, EveryExitMessageGoesToStandardErrorAsItIsGiven) {
    struct Case {
        const char* what;
        std::string script;
        std::string errors;
    } cases[] = {
        {"a missing image, then ExitMessage", "missing-image-then-exit.js",
         "scripts/missing-image-then-exit.js:2: Could not load image 'missing.png'\n"
         "scripts/missing-image-then-exit.js:3: second\n"},
        {"a mistyped map, then MapEngine", "mistyped-map.js",
         "scripts/mistyped-map.js:2: Error: Could not load map 'frist.tmj'"},
        {"a script error after a missing image", "error-after-missing-image.js",
         "scripts/error-after-missing-image.js:2: Could not load image 'missing.png'\nScript "
         "error in 'scripts/error-after-missing-image.js', line: 3\n"},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.CopyTestGame("exit-messages", "games/demo");
        tree.WriteFile("games/demo/game.inf", Runs(c.script));
        EngineRun run = tree.Run("-game demo");
        EXPECT_EQ(run.errors.find(c.errors), 0u) << c.what << "\n" << run.errors;
    }
    // The last one still goes there, once, after the first.
    EngineTree tree(TestName() + "-map");
    tree.CopyTestGame("exit-messages", "games/demo");
    tree.WriteFile("games/demo/game.inf", Runs(cases[1].script));
    EngineRun run = tree.Run("-game demo");
    const size_t first = run.errors.find("Could not load map 'frist.tmj'");
    const std::string shown =
        "scripts/mistyped-map.js:3: MapEngine() called when no map is loaded.  Use ChangeMap() "
        "first.\n";
    const size_t last = run.errors.find(shown);
    EXPECT_NE(first, std::string::npos) << run.errors;
    EXPECT_NE(last, std::string::npos) << run.errors;
    EXPECT_LT(first, last) << run.errors;
    EXPECT_EQ(run.errors.find("MapEngine()", last + shown.size()), std::string::npos) << run.errors;
}

// Screens that redraw while they wait for a key do so about 60 times a
// second rather than without pause: on the virtual clock a busy wait would
// present a frame every millisecond. The key must still end the wait.
TEST(GameRun, KeyWaitsRedrawAtAFrameRate) {
    struct Case {
        const char* what;
        const char* script;   // of tests/games/key-waits
        const char* expected; // in standard error
        size_t seconds;       // how long the waits last on the clock
    };
    const Case cases[] = {
        {"exit message", "exit-message.js", "Press a key", 1},
        {"menu", "menu.js", "chose 0", 2},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.CopyTestGame("key-waits");
        tree.WriteFile("games/key-waits/game.inf", Runs(c.script));
        // The menu takes the first Enter; the exit message the second.
        tree.WriteFile("keys.txt", "1000 press ENTER\n2000 press ENTER\n");
        std::filesystem::create_directories(tree.Root() + "/frames");
        EngineRun run =
            tree.Run("-game key-waits", "TALVEX_CAPTURE_DIR='" + tree.Root() + "/frames'");
        EXPECT_EQ(run.status, 0) << c.what << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << c.what << "\n" << run.errors;
        size_t frames = 0;
        for (const auto& entry : std::filesystem::directory_iterator(tree.Root() + "/frames"))
            frames += entry.path().extension() == ".png";
        EXPECT_GE(frames, 40 * c.seconds) << c.what;
        EXPECT_LE(frames, 90 * c.seconds) << c.what;
    }
}

TEST(GameRun, ScriptAndLinkedFilesFromThePackage) {
    EngineTree tree(TestName());
    // Link asks for Lib.js while the package holds lib.js, so names inside a package must be found
    // regardless of case.
    std::string package = MakePackage(
        {{"scripts/main.js", "Link('Lib.js');\nfunction game() { ExitMessage(libText); }\n"},
         {"scripts/lib.js", "var libText = 'from the package';\n"}});
    // The same main.js also lies on disk with another message, so the expected text shows that the
    // package goes before the loose file.
    tree.WriteGame("packed", {{"game.inf", Inf},
                              {"packed.tpk", package},
                              {"scripts/main.js", "function game() { ExitMessage('disk'); }"}});
    EngineRun run = tree.Run("-game packed");
    EXPECT_NE(run.errors.find("from the package"), std::string::npos) << run.errors;
}

TEST(GameRun, GameOptionRule) {
    EngineTree tree(TestName());
    tree.CopyTestGame("alpha");
    tree.CopyTestGame("beta");
    tree.CopyTestGame("version", "games/--version");
    tree.WriteGame("empty", {{"readme.txt", "no game.inf here\n"}});
    struct Case {
        const char* arguments;
        std::string ran; // at the start of standard error
        int status;
    } cases[] = {
        {"-game beta", "scripts/main.js:1: ran beta", 0},
        {"x -game beta -game alpha", "scripts/main.js:1: ran beta", 0},
        // Arguments that are not the option show the intro and the menu
        // (tests/launcher).
        // A name that is an option elsewhere is still a game's folder here.
        {"-game --version", "scripts/main.js:1: ran version", 0},
        // A folder without game.inf runs as a game without a script.
        {"-game empty", "Script error in '', line: 0\n\nFile scripts/ not found", 0},
        // No such folder in any games folder: says where it looked.
        {"-game missing",
         "No game named 'missing' was found. The engine looked in:\n  " + tree.Path("games") +
             "/missing\n",
         1},
    };
    for (const Case& c : cases) {
        EngineRun run = tree.Run(c.arguments);
        EXPECT_EQ(run.errors.find(c.ran), 0u) << c.arguments << "\n" << run.errors;
        EXPECT_EQ(run.status, c.status) << c.arguments;
    }
}

TEST(GameRun, SaveFilesAreWrittenAtGameEndOnlyWhenWritten) {
    EngineTree tree(TestName());
    tree.CopyTestGame("save-slots", "games/saver");
    EngineRun first = tree.Run("-game saver");
    EXPECT_EQ(first.status, 0) << first.errors;
    EXPECT_NE(tree.ReadFile("games/saver/save/slot.sav").find("gold=10"), std::string::npos)
        << tree.ReadFile("games/saver/save/slot.sav");
    EXPECT_FALSE(tree.Exists("games/saver/save/untouched.sav"));
    EXPECT_FALSE(tree.Exists("games/saver/escaped.sav"));

    tree.Run("-game saver");
    EXPECT_NE(tree.ReadFile("games/saver/save/slot.sav").find("gold=20"), std::string::npos)
        << tree.ReadFile("games/saver/save/slot.sav");
}

TEST(GameRun, BadScreenSizesSayWhichKeyOfGameInfAndWhatIsAllowed) {
    EngineTree tree(TestName());
    struct Case {
        std::string lines;
        std::string named;
    };
    const std::vector<Case> cases = {
        {"screen_width=0\n", "screen_width=0"},
        {"screen_width=-1\n", "screen_width=-1"},
        {"screen_height=100000\n", "screen_height=100000"},
        {"screen_width=2147483648\n", "screen_width=2147483648"},
        {"screen_width=abc\nscreen_height=abc\n", "screen_width=abc, screen_height=abc"},
    };
    for (const Case& c : cases) {
        tree.CopyTestGame("quiet", "games/sized");
        tree.WriteFile("games/sized/game.inf", Inf + c.lines);
        EngineRun run = tree.Run("-game sized");
        EXPECT_EQ(run.status, 1) << c.lines;
        EXPECT_NE(run.errors.find("Could not switch resolutions\ngame.inf: " + c.named +
                                  ": screen sides are whole numbers from 1 to 16384\n"),
                  std::string::npos)
            << c.lines << run.errors;
    }
}

TEST(GameRun, LongSaveValuesComeBackWholeInTheNextRun) {
    EngineTree tree(TestName());
    tree.CopyTestGame("long-save", "games/saver");
    EngineRun first = tree.Run("-game saver");
    EXPECT_EQ(first.status, 0) << first.errors;
    EXPECT_NE(first.errors.find("the key 'KKKKKKKKKKKKKKKKKKKK...' takes 600 characters"),
              std::string::npos)
        << first.errors;
    EngineRun second = tree.Run("-game saver");
    EXPECT_NE(second.errors.find("read: true 0 true none"), std::string::npos) << second.errors;
}

} // namespace
