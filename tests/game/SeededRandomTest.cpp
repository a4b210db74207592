// Math.random under the virtual clock is the game's seeded generator
// (script/ScriptRandom.h), the same numbers in every run and every script
// host; on the machine's clock it is the script engine's own.
#include "script/ScriptRandom.h"
#include "support/EngineTree.h"
#include "support/Scratch.h"

#include <charconv>
#include <gtest/gtest.h>
#include <string>

using namespace talvex::test;

namespace {

// A number as a script prints it: the shortest text that reads back the same.
std::string ScriptNumber(double value) {
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

} // namespace

TEST(SeededRandom, MathRandomFollowsTheClock) {
    talvex::script::ScriptRandom seeded;
    std::string first = ScriptNumber(seeded.Next());
    std::string expected = "scripts/main.js:3: " + first;
    for (int i = 0; i < 2; ++i)
        expected += " " + ScriptNumber(seeded.Next());
    expected += "\n";
    struct Case {
        const char* clock;
        bool seeded;
    } cases[] = {{"virtual", true}, {"real", false}};
    for (const Case& c : cases) {
        EngineTree tree(TestName() + "-" + c.clock);
        tree.CopyTestGame("random");
        EngineRun run = tree.Run("-game random", std::string("TALVEX_CLOCK=") + c.clock);
        EXPECT_EQ(run.status, 0) << c.clock << run.errors;
        if (c.seeded)
            EXPECT_EQ(run.errors, expected);
        else
            EXPECT_EQ(run.errors.find(first), std::string::npos) << run.errors;
    }
}
