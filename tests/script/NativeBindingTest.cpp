// The binding every native goes through: argument count and its message,
// conversions, optional arguments, results, the frame-skip rule, and C++
// exceptions stopped at the script boundary.
#include "script/NativeBinding.h"

#include "script/SpiderMonkeyHost.h"
#include "shell/Directories.h"
#include "support/FakeServices.h"
#include "support/Scratch.h"
#include "support/ScriptEval.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace talvex;
using namespace talvex::script;
using namespace talvex::shell;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

// Plain C++ functions become natives through the TestNatives table, which SetUp defines on the
// global of a real host. Tests pass an expression to Call and compare the text it gives back. Draw
// adds to this counter because a skipped native returns undefined just as an executed one does, so
// only the count tells the two apart.
int drawCalls = 0;

// The default of 100 sets a missing third argument apart from one that converts to 0: Sum(1, 2) is
// 103, Sum(1, 2, 0) is 3.
int Sum(NativeCall&, int a, int b, std::optional<int> c) {
    return a + b + c.value_or(100);
}
// Ten times `c`, cut to an integer, shows that the fraction arrived: 0.25 gives 2.
std::string Join(NativeCall&, const std::string& a, bool b, double c) {
    return a + "|" + (b ? "yes" : "no") + "|" + std::to_string(static_cast<int>(c * 10));
}
int Alpha(NativeCall&, RGBA color) {
    return color.alpha;
}
void Draw(NativeCall&, int count) {
    drawCalls += count;
}
// One case for each way an exception can be caught: by its text, as a failed allocation, and as a
// type outside std::exception.
int Throw(NativeCall&, int kind) {
    if (kind == 0)
        throw std::runtime_error("disk on fire");
    if (kind == 1)
        throw std::bad_alloc();
    throw 42;
}
// An empty optional reaches the script as undefined.
std::optional<int> Maybe(NativeCall&, bool give) {
    if (!give)
        return std::nullopt;
    return 7;
}

// Only Draw is marked as drawing, so it is the one native here that a skipped frame leaves out.
// JS_FS_END must stay last, as the engine reads the table up to it.
const JSFunctionSpec TestNatives[] = {
    TALVEX_NATIVE("Sum", Sum, Frame::Any),
    TALVEX_NATIVE("Join", Join, Frame::Any),
    TALVEX_NATIVE("Alpha", Alpha, Frame::Any),
    TALVEX_NATIVE("Draw", Draw, Frame::Draws),
    TALVEX_NATIVE("Throw", Throw, Frame::Any),
    TALVEX_NATIVE("Maybe", Maybe, Frame::Any),
    JS_FS_END,
};

class NativeBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path root = fs::path(ScratchRoot()) / "binding" / TestName();
        fs::remove_all(root);
        fs::create_directories(root / "scripts");
        ASSERT_TRUE(EnterDirectory(root.string()));
        ASSERT_TRUE(InitScripting(&services_));
        std::ofstream(root / "scripts/main.js", std::ios::binary)
            << "var result;\nfunction call() { result = eval(source); }\nvar source = '';\n";
        ASSERT_TRUE(
            LoadAndRun(host_, "scripts/main.js", services_.files.OpenGameFile("scripts/main.js")));
        JSContext* cx = ScriptContext();
        JS::RootedObject global(cx, HostGlobal(host_));
        JSAutoRealm realm(cx, global);
        ASSERT_TRUE(JS_DefineFunctions(cx, global, TestNatives));
        drawCalls = 0;
    }
    void TearDown() override {
        FinishScripting();
        LeaveDirectory();
    }

    // Runs `expression` through a script function, as a game calls natives,
    // and gives its result as text.
    std::string Call(const std::string& expression) {
        std::string quoted;
        for (char c : expression)
            quoted += c == '\'' ? std::string("\\'") : std::string(1, c);
        EXPECT_EQ(EvalInHost(host_, "source = '" + quoted + "'; result = undefined"), "undefined");
        CallFunction(host_, "call");
        return host_.Stopped() ? "<stopped>" : EvalInHost(host_, "String(result)");
    }

    FakeServices services_;
    SpiderMonkeyHost host_;
};

TEST_F(NativeBindingTest, ConvertsArgumentsAndResults) {
    struct Case {
        const char* expression;
        const char* result;
    } cases[] = {
        {"Sum(1, 2, 3)", "6"},
        {"Sum(1, 2)", "103"},            // an optional argument left out
        {"Sum(1, 2, undefined)", "103"}, // or passed as undefined
        {"Sum(1.5, -2.5, 0)", "0"},      // halves round upwards: 2 + -2
        {"Sum('4', null, {})", "4"},     // texts convert, null and objects give 0
        {"Sum(NaN, 1e300, 1)", "1"},     // no 32-bit integer gives 0
        {"Join('a', 1, 0.25)", "a|yes|2"},
        {"Join(5, {}, null)", "5|no|0"},
        {"Alpha({red: 1, green: 2, blue: 3, alpha: 260})", "4"},
        {"Alpha(7)", "0"},
        {"Maybe(true)", "7"},
        {"Maybe(false)", "undefined"},
        {"Draw(1)", "undefined"},
        {"Sum.length + Throw.length", "3"}, // the declared counts leave optionals out
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.expression), c.result) << c.expression;
    EXPECT_FALSE(host_.Stopped());
}

TEST_F(NativeBindingTest, MissingArgumentsStopTheScriptWithTheNativesName) {
    EXPECT_EQ(Call("Sum(1)"), "<stopped>");
    EXPECT_EQ(host_.Error().message, "Sum called with less than 2 parameters");
}

TEST_F(NativeBindingTest, DrawingNativesAreSkippedOnSkippedFrames) {
    host_.SetTiming(graphics::FrameTiming{0, false});
    EXPECT_EQ(Call("Draw(1)"), "undefined");
    EXPECT_EQ(drawCalls, 0);
    host_.SetTiming(graphics::FrameTiming{0, true});
    EXPECT_EQ(Call("Draw(2)"), "undefined");
    EXPECT_EQ(drawCalls, 2);
}

// A C++ exception never unwinds through the script engine: it becomes the
// script's error and the script stops.
TEST_F(NativeBindingTest, ExceptionsBecomeScriptErrors) {
    struct Case {
        const char* expression;
        const char* message;
    } cases[] = {
        {"Throw(0)", "Throw: disk on fire"},
        {"Throw(1)", "Throw: out of memory"},
        {"Throw(2)", "Throw: unknown error"},
    };
    // Each report overwrites the one before, so every case shows its own.
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.expression), "<stopped>") << c.expression;
        EXPECT_EQ(host_.Error().message, c.message);
    }
}

} // namespace
