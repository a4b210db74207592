// console.log, console.warn and console.error through the real engine:
// what reaches standard error, with the calling script's file and line,
// and a game's own console left alone.
#include "support/EngineTree.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

using namespace talvex::test;

namespace {

TEST(Console, WritesItsArgumentsWithTheCallersFileAndLine) {
    struct Case {
        const char* what;
        std::string main;       // scripts/main.js
        std::string expected;   // in standard error
        std::string unexpected; // never in standard error
    };
    const std::string lib =
        "// a linked file\n\nfunction Hello() { console.warn('from', 'lib'); }\n";
    std::vector<Case> cases = {
        {"values as String() gives them",
         "function game() {\n"
         "  console.log('a', 1, 2.5, true, null, undefined, {}, [1, 2], Symbol('s'), 'é');\n"
         "}\n",
         "scripts/main.js:2: a 1 2.5 true null undefined [object Object] 1,2 Symbol(s) é\n", ""},
        {"no arguments", "function game() { console.log(); }\n", "scripts/main.js:1: \n", ""},
        {"warn and error", "function game() {\n  console.warn('w');\n  console.error('e', 7);\n}\n",
         "scripts/main.js:2: warning: w\nscripts/main.js:3: error: e 7\n", ""},
        {"linked file", "Link('lib.js');\nfunction game() { Hello(); }\n",
         "scripts/lib.js:3: warning: from lib\n", ""},
        {"a throwing toString is a script error",
         "function game() {\n  console.log({ toString: function () { throw new Error('boom'); } "
         "});\n"
         "}\n",
         "Error: boom", "main.js:2:"},
        {"the game's own console (var)",
         "var console = { log: function (t) { ExitMessage('own ' + t); } };\n"
         "function game() { console.log('x'); }\n",
         "own x", "main.js:2:"},
        {"the game's own console (let)",
         "let console = { log: function (t) { ExitMessage('own ' + t); } };\n"
         "function game() { console.log('y'); }\n",
         "own y", "main.js:2:"},
    };
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + std::to_string(&c - &cases[0]));
        tree.WriteGame("demo", {{"game.inf", "script=main.js\n"},
                                {"scripts/main.js", c.main},
                                {"scripts/lib.js", lib}});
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
