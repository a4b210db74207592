// console.log, console.warn and console.error through the real engine:
// what reaches standard error, with the calling script's file and line,
// and a game's own console left alone.
#include "support/EngineTree.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

using namespace talvex::test;

namespace {

TEST(Console, WritesItsArgumentsWithTheCallersFileAndLine) {
    // Scripts of tests/games/console, chosen by game.inf.
    struct Case {
        const char* what;
        std::string script;
        std::string expected;   // in standard error
        std::string unexpected; // never in standard error
    };
    std::vector<Case> cases = {
        {"values as String() gives them", "values.js",
         "scripts/values.js:2: a 1 2.5 true null undefined [object Object] 1,2 Symbol(s) é\n", ""},
        {"no arguments", "no-arguments.js", "scripts/no-arguments.js:1: \n", ""},
        {"warn and error", "warn-and-error.js",
         "scripts/warn-and-error.js:2: warning: w\nscripts/warn-and-error.js:3: error: e 7\n", ""},
        {"linked file", "linked.js", "scripts/lib.js:3: warning: from lib\n", ""},
        {"a throwing toString is a script error", "throwing-to-string.js", "Error: boom",
         "throwing-to-string.js:2:"},
        {"the game's own console (var)", "own-console-var.js", "own x", "own-console-var.js:2:"},
        {"the game's own console (let)", "own-console-let.js", "own y", "own-console-let.js:2:"},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.CopyTestGame("console", "games/demo");
        tree.WriteFile("games/demo/game.inf", "script=" + c.script + "\n");
        EngineRun run = tree.Run("-game demo");
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << c.what << "\nstandard error:\n"
                                                                  << run.errors;
        if (!c.unexpected.empty()) {
            EXPECT_EQ(run.errors.find(c.unexpected), std::string::npos) << c.what << run.errors;
        }
    }
}

} // namespace
