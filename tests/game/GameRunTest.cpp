// Games run end to end through the real engine with the headless driver:
// loading, the exit message paths, the -game rule, packages and save files.
#include "support/EngineTree.h"
#include "support/PackageFixture.h"
#include "support/Scratch.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace talvex::test;

namespace {

const std::string Inf = "script=main.js\n";

// A game whose `game` ends with `body` run inside it.
std::map<std::string, std::string> GameWith(const std::string& script,
                                            const std::string& inf = Inf) {
    return {{"game.inf", inf}, {"scripts/main.js", script}};
}

// Parts of the script library that are not built yet make the game say SKIP.
#define SKIP_WITHOUT(run)                                                                          \
    do {                                                                                           \
        if ((run).errors.find("SKIP:") != std::string::npos) {                                     \
            GTEST_SKIP() << (run).errors;                                                          \
        }                                                                                          \
    } while (false)

TEST(GameRun, ExitMessagePaths) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::string expected;   // in standard error
        std::string unexpected; // never in standard error
    };
    std::vector<Case> cases = {
        {"no script entry", GameWith("", "screen_width=320\n"),
         "Script error in '', line: 0\n\nFile scripts/ not found\n", ""},
        {"missing script", GameWith("", "script=gone.js\n"), "File scripts/gone.js not found", ""},
        {"no game function", GameWith("var x = 1;\n"),
         "Error: Game script did not contain the function 'game'", ""},
        {"top-level ExitMessage", GameWith("ExitMessage('first');\n"),
         "scripts/main.js:1: first\nError: Could not load game script 'main.js'", ""},
        {"message from game", GameWith("function game() {\n  ExitMessage('Goodbye!');\n}\n"),
         "Goodbye!", ""},
        {"script error", GameWith("function game() {\n\n  missingFunction();\n}\n"),
         "Script error in 'scripts/main.js', line: 3\n\nReferenceError: missingFunction is not "
         "defined\n",
         ""},
        {"syntax error on the first line", GameWith("function game() { var = 1; }\n"),
         "Script error in 'scripts/main.js', line: 1\n\nSyntaxError:", ""},
        {"missing parenthesis noticed on the next line",
         GameWith("function game() {\n  var a = 1;\n  ExitMessage('a'\n  a = 2;\n}\n"),
         "Script error in 'scripts/main.js', line: 4\n\nSyntaxError:", ""},
        {"thrown value", GameWith("function game() {\n  throw 'stop here';\n}\n"),
         "Script error in 'scripts/main.js', line: 2\n", ""},
        {"argument count", GameWith("function game() {\n  ExitMessage();\n}"),
         "Script error in 'scripts/main.js', line: 2\n\nExitMessage called with less than 1 "
         "parameters",
         ""},
        {"method argument count",
         GameWith("function game() {\n  var s = CreateSurface(1, 1);\n\n  s.blit();\n}"),
         "Script error in 'scripts/main.js', line: 4\n\ntvSurfaceBlit called with less than 2 "
         "parameters",
         ""},
        {"PlayAnimation returns true even when it cannot play",
         GameWith("function game() { ExitMessage('result ' + PlayAnimation('none.flc')); }"),
         "result true", ""},
        {"script name in another case",
         GameWith("function game() { ExitMessage('found'); }", "script=MAIN.JS\n"), "found", ""},
        {"script climbing out", GameWith("", "script=../../../outside.js\n"),
         "File scripts/../../../outside.js not found", "escaped"},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.WriteFile("outside.js", "function game() { ExitMessage('escaped'); }\n");
        tree.WriteGame("demo", c.files);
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
    tree.WriteGame("demo", GameWith("function game() { var a = [1, 2, 3]; }\n"));
    EngineRun run = tree.Run("-game demo");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors.find("rror"), std::string::npos) << run.errors;
}

// The exit message is drawn at the default resolution, except after a
// failed load, which leaves the game's own; game.inf's default is 320 x 240.
// (engine.ini's default here is 256 x 192.)
TEST(GameRun, ExitMessageResolution) {
    struct Case {
        const char* what;
        std::string inf;
        std::string script;
        int width, height;
    } cases[] = {
        {"game ended", Inf + "screen_width=640\nscreen_height=480\n",
         "function game() { ExitMessage('bye'); }", 256, 192},
        {"script error while loading", Inf + "screen_width=640\nscreen_height=480\n", "nothing();",
         256, 192},
        // A script that stops without an error fails the load.
        {"failed load", Inf + "screen_width=640\nscreen_height=480\n", "ExitMessage('x');", 640,
         480},
        {"failed load, sizes from the defaults", Inf, "ExitMessage('x');", 320, 240},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.WriteFile("engine.ini",
                       "[Video]\nDriver=headless.so\nDefaultWidth=256\nDefaultHeight=192\n");
        tree.WriteGame("demo", GameWith(c.script, c.inf));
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
        {"a missing image, then ExitMessage",
         "function game() {\n"
         "  if (typeof LoadImage != 'function') ExitMessage('SKIP: no LoadImage');\n"
         "  LoadImage('missing.png');\n"
         "  ExitMessage('second');\n}\n",
         "scripts/main.js:3: Could not load image 'missing.png'\nscripts/main.js:4: second\n"},
        {"a mistyped map, then MapEngine",
         "function game() {\n"
         "  ChangeMap('frist.tmj');\n"
         "  MapEngine();\n}\n",
         "scripts/main.js:2: Error: Could not load map 'frist.tmj'"},
        {"a script error after a missing image",
         "function game() {\n  LoadImage('missing.png');\n  nothing();\n}\n",
         "scripts/main.js:2: Could not load image 'missing.png'\nScript error in "
         "'scripts/main.js', line: 3\n"},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.WriteGame("demo", GameWith(c.script));
        EngineRun run = tree.Run("-game demo");
        SKIP_WITHOUT(run);
        EXPECT_EQ(run.errors.find(c.errors), 0u) << c.what << "\n" << run.errors;
    }
    // The last one still goes there, once, after the first.
    EngineTree tree(TestName() + "-map");
    tree.WriteGame("demo", GameWith(cases[1].script));
    EngineRun run = tree.Run("-game demo");
    const size_t first = run.errors.find("Could not load map 'frist.tmj'");
    const size_t last = run.errors.find(
        "scripts/main.js:3: MapEngine() called when no map is loaded.  Use ChangeMap() first.\n");
    EXPECT_NE(first, std::string::npos) << run.errors;
    EXPECT_NE(last, std::string::npos) << run.errors;
    EXPECT_LT(first, last) << run.errors;
    EXPECT_EQ(run.errors.find("MapEngine()", last + 20), std::string::npos) << run.errors;
}

// Screens that redraw while they wait for a key do so about 60 times a
// second rather than without pause: on the virtual clock a busy wait would
// present a frame every millisecond. The key must still end the wait.
TEST(GameRun, KeyWaitsRedrawAtAFrameRate) {
    struct Case {
        const char* what;
        const char* script;
        const char* expected; // in standard error
        size_t seconds;       // how long the waits last on the clock
    };
    const Case cases[] = {
        {"exit message", "function game() { ExitMessage('Press a key'); }\n", "Press a key", 1},
        {"menu",
         "function game() {\n"
         "  var m = Menu(); m.addItem('one'); m.addItem('two');\n"
         "  ExitMessage('chose ' + m.executeVertical(16, 16, 200, 100, 16));\n"
         "}\n",
         "chose 0", 2},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.WriteGame("demo", GameWith(c.script));
        // The menu takes the first Enter; the exit message the second.
        tree.WriteFile("keys.txt", "1000 press ENTER\n2000 press ENTER\n");
        std::filesystem::create_directories(tree.Root() + "/frames");
        EngineRun run = tree.Run("-game demo", "TALVEX_CAPTURE_DIR='" + tree.Root() + "/frames'");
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
    std::string package = MakePackage(
        {{"scripts/main.js", "Link('Lib.js');\nfunction game() { ExitMessage(libText); }\n"},
         {"scripts/lib.js", "var libText = 'from the package';\n"}});
    tree.WriteGame("packed", {{"game.inf", Inf},
                              {"packed.tpk", package},
                              {"scripts/main.js", "function game() { ExitMessage('disk'); }"}});
    EngineRun run = tree.Run("-game packed");
    EXPECT_NE(run.errors.find("from the package"), std::string::npos) << run.errors;
}

TEST(GameRun, GameOptionRule) {
    EngineTree tree(TestName());
    tree.WriteGame("alpha", GameWith("function game() { ExitMessage('ran alpha'); }"));
    tree.WriteGame("beta", GameWith("function game() { ExitMessage('ran beta'); }"));
    tree.WriteGame("--version", GameWith("function game() { ExitMessage('ran --version'); }"));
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
        {"-game --version", "scripts/main.js:1: ran --version", 0},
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
    std::string script = "function game() {\n"
                         "  if (typeof OpenFile != 'function') ExitMessage('SKIP: no OpenFile');\n"
                         "  var save = OpenFile('slot.sav');\n"
                         "  save.write('gold', save.read('gold', 0) + 10);\n"
                         "  var other = OpenFile('untouched.sav');\n"
                         "  other.read('gold', 0);\n"
                         "  var escape = OpenFile('../escaped.sav');\n"
                         "  escape.write('gold', 1);\n"
                         "}\n";
    tree.WriteGame("saver", GameWith(script));
    EngineRun first = tree.Run("-game saver");
    SKIP_WITHOUT(first);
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
        tree.WriteGame("sized", GameWith("function game() {}\n", Inf + c.lines));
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
    std::string script =
        "var state = {log: []};\n"
        "for (var i = 0; i < 100; ++i) state.log.push('turn ' + i + ': gold=' + i);\n"
        "var name = 'A'.repeat(506) + 'gold=999999';\n"
        "function game() {\n"
        "  var save = OpenFile('slot.sav');\n"
        "  if (save.read('state', '') == '') {\n"
        "    save.write('name', name);\n"
        "    save.write('state', JSON.stringify(state));\n"
        "    save.write('K'.repeat(600), 'lost');\n"
        "    return;\n"
        "  }\n"
        "  ExitMessage(['read:', save.read('name', '') == name, save.read('gold', 0),\n"
        "               save.read('state', '') == JSON.stringify(state),\n"
        "               save.read('K'.repeat(600), 'none')].join(' '));\n"
        "}\n";
    tree.WriteGame("saver", GameWith(script));
    EngineRun first = tree.Run("-game saver");
    EXPECT_EQ(first.status, 0) << first.errors;
    EXPECT_NE(first.errors.find("the key 'KKKKKKKKKKKKKKKKKKKK...' takes 600 characters"),
              std::string::npos)
        << first.errors;
    EngineRun second = tree.Run("-game saver");
    EXPECT_NE(second.errors.find("read: true 0 true none"), std::string::npos) << second.errors;
}

} // namespace
