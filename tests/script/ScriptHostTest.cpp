// The script host: loading, error capture and formatting, function calls,
// per-host constants, text conversion and resource finalizers.
#include "script/NativeSupport.h"
#include "script/ScriptConstants.h"
#include "script/SpiderMonkeyHost.h"
#include "shell/Directories.h"
#include "support/FakeServices.h"
#include "support/Scratch.h"
#include "support/ScriptEval.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::script;
using namespace talvex::shell;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

// Runs real scripts through SpiderMonkeyHost inside a private game directory and checks what the
// host and the fake services recorded. Each test gets a fresh tree under the scratch root, made
// current before scripting starts, because scripts are opened by names relative to it. Run writes
// a script, opens it through services_.files and hands it to LoadAndRun, and Eval then reads
// script state back as text. Hosts are locals of the test bodies, so they are gone before TearDown
// shuts scripting down.
class ScriptHostTest : public ::testing::Test {
protected:
    // root_ is used again after the directory change, so the scratch root has to be an absolute
    // path. The tree is removed first so that files from an earlier run cannot satisfy a lookup.
    void SetUp() override {
        root_ = fs::path(ScratchRoot()) / "script" / TestName();
        fs::remove_all(root_);
        fs::create_directories(root_ / "scripts");
        ASSERT_TRUE(EnterDirectory(root_.string()));
        ASSERT_TRUE(InitScripting(&services_));
    }
    // GoogleTest runs this even when a fatal assertion ended SetUp early. LeaveDirectory pairs
    // with the single EnterDirectory there.
    void TearDown() override {
        FinishScripting();
        LeaveDirectory();
    }

    // Binary mode keeps the bytes exactly as given, which the text encoding test relies on. The
    // stream is a temporary, so the file is flushed and closed when the statement ends, before
    // anyone opens it. The parent directory must exist already.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    // Writes scripts/<name> and runs it in `host`.
    bool Run(ScriptHost& host, const std::string& name, const std::string& text) {
        Write("scripts/" + name, text);
        // The same relative path opens the file and names the script in error reports, hence the
        // 'scripts/' prefix in the expected messages.
        std::string path = "scripts/" + name;
        return LoadAndRun(host, path, services_.files.OpenGameFile(path));
    }
    // Evaluates an expression in the host and returns it as text.
    std::string Eval(ScriptHost& host, const std::string& expression) {
        return EvalInHost(host, expression);
    }

    fs::path root_;
    FakeServices services_;
};

TEST_F(ScriptHostTest, RunsScriptAndCallsFunctions) {
    SpiderMonkeyHost host;
    // A line break after return ends the statement, so the 5 is unreachable and the engine may
    // warn about it. The checks below expect the load to succeed and the host not to be stopped,
    // so a warning must not count as an error.
    ASSERT_TRUE(Run(host, "main.js",
                    "var log = 'top';\nfunction game() { log += ',game'; }\n"
                    "var notAFunction = 5;\n"
                    "function warned() { return\n 5; }\n"));
    EXPECT_TRUE(CallFunction(host, "game"));
    EXPECT_EQ(Eval(host, "log"), "top,game");
    // A missing function is reported by the result alone: no error is captured and no exit is
    // requested.
    EXPECT_FALSE(CallFunction(host, "missing"));
    EXPECT_FALSE(host.Stopped());
    EXPECT_EQ(services_.exitCalls, 0);

    // A value that is not a function fails inside the script engine.
    EXPECT_TRUE(CallFunction(host, "notAFunction"));
    // CallFunction returned true although the call failed, so a caller has to ask Stopped() to
    // learn about errors.
    EXPECT_TRUE(host.Stopped());
    EXPECT_TRUE(services_.exitRequested);
    EXPECT_NE(services_.exitMessage.find("is not a function"), std::string::npos)
        << services_.exitMessage;
}

// Lines count as a text editor shows them: the first line is 1.
TEST_F(ScriptHostTest, SyntaxErrorOnFirstLineIsLineOne) {
    SpiderMonkeyHost host;
    EXPECT_TRUE(Run(host, "bad.js", "var x = ;\nvar y = 2;\n"));
    EXPECT_TRUE(host.Stopped());
    EXPECT_EQ(host.Error().file, "scripts/bad.js");
    EXPECT_EQ(host.Error().line, 1);
    EXPECT_EQ(host.Error().source, "var x = ;");
    // The offset counts from 0 within the source line: in "var x = ;" the semicolon is the ninth
    // character, so 8.
    EXPECT_EQ(host.Error().tokenOffset, 8);
    EXPECT_EQ(services_.exitMessage, FormatScriptError(host));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    EXPECT_EQ(services_.exitMessage.rfind("Script error in 'scripts/bad.js', line: 1\n\n", 0), 0u)
        << services_.exitMessage;
    // A script that does not compile leaves the host without a global, so code that uses
    // HostGlobal has to expect null here.
    EXPECT_EQ(HostGlobal(host), nullptr);
}

TEST_F(ScriptHostTest, FirstRuntimeErrorIsCapturedAndFormatted) {
    SpiderMonkeyHost host;
    EXPECT_TRUE(Run(host, "main.js", "var a = 1;\n\nfunction game() {\n  undefinedThing();\n}\n"));
    EXPECT_TRUE(CallFunction(host, "game"));
    EXPECT_EQ(FormatScriptError(host), "Script error in 'scripts/main.js', line: 4\n\n"
                                       "ReferenceError: undefinedThing is not defined\n\n");
    EXPECT_EQ(services_.exitMessage, FormatScriptError(host));
}

TEST_F(ScriptHostTest, NativeErrorsOverwriteAndStopTheScript) {
    SpiderMonkeyHost host;
    // The argument-count failure stops the script; the line after it never
    // runs. The report names the calling script's file and line.
    EXPECT_TRUE(Run(host, "main.js", "var reached = false;\nExitMessage();\nreached = true;\n"));
    EXPECT_TRUE(host.Stopped());
    EXPECT_EQ(FormatScriptError(host), "Script error in 'scripts/main.js', line: 2\n\n"
                                       "ExitMessage called with less than 1 parameters\n\n");

    // A native called from a linked file names that file.
    Write("scripts/linked.js", "function broken() {\n\n  GetTile(1);\n}\n");
    SpiderMonkeyHost linking;
    EXPECT_TRUE(Run(linking, "linking.js", "Link('linked.js');\nbroken();\n"));
    // The name is reported as it was given to Link, without the 'scripts/' that Run puts before
    // the main script's name.
    EXPECT_EQ(linking.Error().file, "linked.js");
    EXPECT_EQ(linking.Error().line, 3);
    EXPECT_EQ(linking.Error().message, "GetTile called with less than 3 parameters");

    // A captured error stays first against the script engine's later reports...
    SpiderMonkeyHost second;
    EXPECT_TRUE(Run(second, "two.js", "function game() { nothing1(); }"));
    EXPECT_TRUE(CallFunction(second, "game"));
    // A copy, because a second report that overwrote the error would change the original too and
    // the comparison would prove nothing.
    std::string first = second.Error().message;
    EXPECT_TRUE(CallFunction(second, "game"));
    EXPECT_EQ(second.Error().message, first);
    // ...but a native's report replaces it.
    ReportScriptError(second, "later");
    EXPECT_EQ(second.Error().message, "later");
}

TEST_F(ScriptHostTest, MissingFileAndSilentExit) {
    SpiderMonkeyHost missing;
    EXPECT_TRUE(LoadAndRun(missing, "scripts/none.js", nullptr));
    EXPECT_EQ(services_.exitMessage,
              "Script error in '', line: 0\n\nFile scripts/none.js not found\n\n");

    // Exit stops the script without an error: the load counts as failed.
    SpiderMonkeyHost exiting;
    // Exit is called one level down, so it has to unwind f and the top level as well. The false
    // result separates this from a script error, for which LoadAndRun returns true.
    EXPECT_FALSE(Run(exiting, "exit.js", "function f() { Exit(); }\nf();\nvar after = 1;\n"));
    EXPECT_FALSE(exiting.Stopped());
    EXPECT_TRUE(services_.exitRequested);
    // Both hosts report to the same services_, so this also shows that the exit replaced the
    // missing file's message.
    EXPECT_EQ(services_.exitMessage, "");
}

TEST_F(ScriptHostTest, ConstantsBelongToEachHost) {
    SpiderMonkeyHost first, second;
    // Constants are ordinary writable globals. The assignment must change the first host's copy
    // and leave the shared table and the second host alone.
    ASSERT_TRUE(Run(first, "a.js", "KEY_A = 1000;"));
    ASSERT_TRUE(Run(second, "b.js", ""));
    EXPECT_EQ(Eval(first, "KEY_A"), "1000");
    EXPECT_EQ(Eval(second, "KEY_A"), "29");
    EXPECT_EQ(Eval(second, "[KEY_ESCAPE, KEY_F12, KEY_0, KEY_Z, KEY_SHIFT, KEY_ENTER, KEY_UP, "
                           "KEY_LEFT, MOVEMENT_REPEATED, WAIT, FACE_NORTHWEST].join()"),
              "1,13,15,54,55,67,74,77,2,0,16");
    // Octal literals in the colour constants.
    EXPECT_EQ(Eval(second, "[DarkGrey.red, DarkGrey.green, DarkGrey.blue, DarkGrey.alpha].join()"),
              "51,51,51,255");
    EXPECT_EQ(Eval(second, "[Yellow.red, Yellow.green, Yellow.blue].join()"), "255,255,0");
    // A left-out alpha means opaque, but an explicit 0 must stay 0, so the default has to depend
    // on the argument being absent and not on its being falsy.
    EXPECT_EQ(Eval(second, "Color(1, 2, 3).alpha + ',' + Color(1, 2, 3, 0).alpha"), "255,0");

    const auto& constants = ScriptConstants();
    // These positions pin the table's order. Keys run from index 11 to 87, and at both ends the
    // value is the index minus 10: KEY_ESCAPE is 1 and KEY_LEFT is 77. Adding, removing or moving
    // an entry means updating the numbers here.
    ASSERT_EQ(constants.size(), 108u);
    EXPECT_EQ(constants.front().name, "Black");
    EXPECT_EQ(constants[11].name, "KEY_ESCAPE");
    EXPECT_EQ(constants[87].name, "KEY_LEFT");
    EXPECT_EQ(constants[88].name, "MOVEMENT_NONE");
    EXPECT_EQ(constants.back().name, "FACE_NORTHWEST");
}

TEST_F(ScriptHostTest, TextCrossesAsLatin1) {
    SpiderMonkeyHost utf8, latin1, wide;
    // The two bytes C3 A9 are UTF-8 for one character, U+00E9, which reaches the native as the
    // single byte E9. Run returns false in this test because ExitMessage ends each script.
    EXPECT_FALSE(Run(utf8, "u.js", "ExitMessage('caf\xC3\xA9');"));
    EXPECT_EQ(services_.exitMessage, "caf\xE9");
    // A lone E9 followed by a quote is not valid UTF-8, so this source has to be read as Latin-1
    // to give the same text.
    EXPECT_FALSE(Run(latin1, "l.js", "ExitMessage('caf\xE9');"));
    EXPECT_EQ(services_.exitMessage, "caf\xE9");
    // Characters beyond U+00FF have no Latin-1 byte and become '?'. The surrogate pair is one
    // character and must give one '?', not two.
    EXPECT_FALSE(Run(wide, "w.js", "ExitMessage('a\\u0100b\\uD83D\\uDE00c');"));
    EXPECT_EQ(services_.exitMessage, "a?b?c");
}

TEST_F(ScriptHostTest, LinkEvaluatesOnceAndStaysInsideTheGame) {
    // The counter would reach 2 if the library were evaluated again. Its last expression, 'lib
    // value', is what the first Link returns.
    Write("scripts/lib.js", "var count = (typeof count == 'number' ? count : 0) + 1;\n"
                            "Link('main.js');\n'lib value';");
    SpiderMonkeyHost host;
    // 'LIB.JS' names the same library in another case, so the second Link must find it already
    // linked and return undefined. The main script counts as linked from the start, which breaks
    // the cycle.
    ASSERT_TRUE(Run(host, "main.js",
                    "var mainRuns = (typeof mainRuns == 'number' ? mainRuns : 0) + 1;\n"
                    "var first = Link('lib.js');\nvar second = Link('LIB.JS');\n"));
    // The library's link back to the main script evaluates nothing.
    EXPECT_EQ(Eval(host, "mainRuns + ',' + count + ',' + first + ',' + second"),
              "1,1,lib value,undefined");

    // A name that climbs out of the game opens nothing: the script ends silently.
    fs::create_directories(root_.parent_path() / "outside");
    // The file really exists, so the links below fail because of where it lies and not because
    // nothing is there.
    std::ofstream(root_.parent_path() / "outside" / "evil.js") << "var evil = 1;";
    SpiderMonkeyHost climbing;
    EXPECT_FALSE(Run(climbing, "c.js", "Link('../../outside/evil.js');"));
    EXPECT_FALSE(climbing.Stopped());
    SpiderMonkeyHost absolute;
    // An absolute name needs its own case, since it leaves the game without any '..' in it.
    std::string evil = (root_.parent_path() / "outside" / "evil.js").string();
    EXPECT_FALSE(Run(absolute, "d.js", "Link('" + evil + "');"));
    // Climbing out of scripts/ but not out of the game is fine.
    Write("inner.js", "var inner = 7;");
    SpiderMonkeyHost inside;
    ASSERT_TRUE(Run(inside, "e.js", "Link('../inner.js');"));
    EXPECT_EQ(Eval(inside, "inner"), "7");
}

TEST_F(ScriptHostTest, LongLoopWithoutNativesRunsToTheEnd) {
    SpiderMonkeyHost host;
    // Neither loop calls a native, so the host gets no chance there to step in. The second one
    // allocates 200000 objects that stay reachable, to put the collector to work as well.
    ASSERT_TRUE(Run(host, "loop.js",
                    "var total = 0;\nfor (var i = 0; i < 30000000; ++i) total += i & 1;\n"
                    "var garbage = [];\nfor (var j = 0; j < 200000; ++j) garbage.push({j: j});\n"));
    // Half of the 30000000 values of i are odd, and each of those adds 1.
    EXPECT_EQ(Eval(host, "total"), "15000000");
    EXPECT_FALSE(host.Stopped());
}

// A plain TEST without the fixture, because the heap limit has to be set when scripting starts and
// SetUp would already have started it without one.
TEST(ScriptHostMemory, RunningOutOfMemoryIsAScriptError) {
    FakeServices services;
    // 8u << 20 is 8388608 bytes, or 8 MiB: small enough for the endless loop to fill quickly.
    ASSERT_TRUE(InitScriptingWithHeapLimit(&services, 8u << 20));
    {
        // The inner block destroys the host before FinishScripting runs.
        SpiderMonkeyHost host;
        FilePtr none;
        std::string dir = ScratchRoot() + "/script/oom";
        fs::create_directories(dir + "/scripts");
        std::ofstream(dir + "/scripts/oom.js")
            << "var a = [];\nwhile (true) a.push({x: a.length});\n";
        ASSERT_TRUE(EnterDirectory(dir));
        // The array keeps every object reachable, so collecting frees nothing and the loop can end
        // only by running out of memory. Like other script errors, this gives true.
        EXPECT_TRUE(
            LoadAndRun(host, "scripts/oom.js", services.files.OpenGameFile("scripts/oom.js")));
        LeaveDirectory();
        EXPECT_TRUE(host.Stopped());
        EXPECT_NE(services.exitMessage.find("out of memory"), std::string::npos)
            << services.exitMessage;
    }
    FinishScripting();
}

// A resource that counts its releases.
struct Tracked {
    // Static, so the count can still be read after the instances are gone. It outlives a test too,
    // so a test resets it before counting.
    static int released;
    ~Tracked() { ++released; }
};
int Tracked::released = 0;
// Script objects keep a pointer to their class, so it needs static storage. Its address is also
// what ThisResource is given to recognise a Tracked object.
const JSClass TrackedClass = ResourceClass<Tracked>("tracked");

// Turns the result of ThisResource into a boolean, so a script can see whether its 'this' really
// holds a Tracked instead of getting an error.
bool GetSomethingMethod(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "tvThing");
    args.rval().setBoolean(ThisResource<Tracked>(cx, args, &TrackedClass) != nullptr);
    return true;
}
const JSFunctionSpec TrackedMethods[] = {JS_FN("isTracked", GetSomethingMethod, 0, 0), JS_FS_END};

// Ownership of the new Tracked passes to the script object, whose finalizer releases it. On
// failure the native returns false, which tells the engine that the call failed.
bool MakeTracked(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "MakeTracked");
    JSObject* object =
        NewResourceObject(cx, &TrackedClass, std::make_unique<Tracked>(), TrackedMethods);
    if (!object)
        return false;
    // The raw pointer is not rooted, so nothing that could trigger a collection may come between
    // creating the object and storing it in the return value.
    args.rval().setObject(*object);
    return Finish(cx);
}

TEST_F(ScriptHostTest, FinalizersRunAtTheLatestWhenTheHostGoes) {
    Tracked::released = 0;
    {
        // The block bounds the host's life. The rooted global is declared after the host, so it
        // goes first.
        SpiderMonkeyHost host;
        ASSERT_TRUE(Run(host, "main.js", ""));
        JSContext* cx = ScriptContext();
        JS::RootedObject global(cx, HostGlobal(host));
        {
            // The function has to be defined inside the realm of the host's global. The realm is
            // left again before Eval runs.
            JSAutoRealm realm(cx, global);
            ASSERT_TRUE(JS_DefineFunction(cx, global, "MakeTracked", MakeTracked, 0, 0));
        }
        // The global 'kept' holds both objects, so no collection may release them while the host
        // lives.
        EXPECT_EQ(Eval(host, "var kept = [MakeTracked(), MakeTracked()]; kept[0].isTracked()"),
                  "true");
        // The method is borrowed by a plain object, which holds no Tracked, so the check must
        // answer false.
        EXPECT_EQ(Eval(host, "({isTracked: kept[0].isTracked}).isTracked()"), "false");
        EXPECT_EQ(Tracked::released, 0);
    }
    // No collection is requested here: destroying the host alone has to release both objects.
    EXPECT_EQ(Tracked::released, 2);
}

TEST_F(ScriptHostTest, ColorArgumentsAndConversions) {
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, "main.js", ""));
    JSContext* cx = ScriptContext();
    JS::RootedObject global(cx, HostGlobal(host));
    // The test evaluates directly on the context instead of through Eval, so it must stay in the
    // host's realm throughout.
    JSAutoRealm realm(cx, global);
    auto color = [&](const char* expression) {
        JS::RootedValue value(cx);
        EXPECT_TRUE(EvaluateScriptText(cx, "", expression, &value));
        return GetColorArgument(cx, value);
    };
    // A value that is not an object gives all zeros, alpha included.
    EXPECT_EQ(color("5"), (RGBA{0, 0, 0, 0}));
    EXPECT_EQ(color("Color(255, 0, 0)"), (RGBA{255, 0, 0, 255}));
    // Only the low 8 bits count: 256 leaves 0, and 300 below leaves 44. Missing and null
    // components read as 0.
    EXPECT_EQ(color("({red: 1, green: 2, blue: 3, alpha: 256})"), (RGBA{1, 2, 3, 0}));
    EXPECT_EQ(color("({red: 300, blue: null})"), (RGBA{44, 0, 0, 0}));
    // Components round to the nearest integer before their low 8 bits are
    // kept; NaN and numbers out of the 32-bit range read as 0.
    EXPECT_EQ(color("({red: 127.5, green: 255.5, blue: NaN, alpha: 1e12 + 7})"),
              (RGBA{128, 0, 0, 0}));

    // Numbers round to the nearest integer, halves upwards.
    struct Case {
        const char* expression;
        int expected;
    };
    // Halves go up, towards positive infinity: 2.5 gives 3 but -2.5 gives -2. 4294967298 is 2^32 +
    // 2 and would read as 2 if it wrapped. 2147483647.6 rounds to one past the largest int, so the
    // range has to be checked after rounding. The smallest int is written as a subtraction because
    // 2147483648 is no int literal.
    const Case numbers[] = {
        {"'42'", 42},
        {"2.6", 3},
        {"2.5", 3},
        {"2.4", 2},
        {"-2.5", -2},
        {"-2.6", -3},
        {"'7.5'", 8},
        {"true", 1},
        {"NaN", 0},
        {"undefined", 0},
        {"'seven'", 0},
        {"Infinity", 0},
        {"-Infinity", 0},
        {"4294967298", 0},
        {"-4294967298", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483647.6", 0},
    };
    for (const Case& number : numbers) {
        JS::RootedValue v(cx);
        ASSERT_TRUE(EvaluateScriptText(cx, "", number.expression, &v));
        EXPECT_EQ(ArgInt(cx, v), number.expected) << number.expression;
    }

    JS::RootedValue v(cx);
    // Each call overwrites the shared v, so the checks after it apply to the latest expression
    // only.
    auto value = [&](const char* expression) {
        EXPECT_TRUE(EvaluateScriptText(cx, "", expression, &v));
    };
    // In a script an object is truthy and converts to '[object Object]', but the argument helpers
    // treat it as no value: 0, empty text and false.
    value("({})");
    EXPECT_EQ(ArgInt(cx, v), 0);
    EXPECT_EQ(ArgString(cx, v), "");
    EXPECT_FALSE(ArgBool(cx, v));
    value("7.5");
    EXPECT_DOUBLE_EQ(ArgDouble(cx, v), 7.5);
    EXPECT_EQ(ArgString(cx, v), "7.5");
    EXPECT_TRUE(ArgBool(cx, v));
    value("null");
    EXPECT_EQ(ArgString(cx, v), "");
}

// Natives find the host of the realm they run in, whichever host ran last,
// and never a host that is gone (a new host's realm may take the address of
// a destroyed one's).
TEST_F(ScriptHostTest, NativesFindTheirOwnHost) {
    for (int i = 1; i <= 40; ++i) {
        SpiderMonkeyHost host;
        // Each round sets a different rate, so a native that reached an earlier host would return
        // the wrong number. It is set before Run because the script reads it while loading.
        host.SetTiming(graphics::FrameTiming{i});
        ASSERT_TRUE(Run(host, "main.js", "var seen = GetFrameRate();"));
        ASSERT_EQ(Eval(host, "seen"), std::to_string(i));
    }

    SpiderMonkeyHost first, second;
    first.SetTiming(graphics::FrameTiming{7});
    second.SetTiming(graphics::FrameTiming{9});
    ASSERT_TRUE(Run(first, "first.js", ""));
    ASSERT_TRUE(Run(second, "second.js", ""));
    EXPECT_EQ(Eval(first, "GetFrameRate()"), "7");
    EXPECT_EQ(Eval(second, "GetFrameRate()"), "9");
    // The second host ran last, so a lookup by the latest run would give 9 here.
    EXPECT_EQ(Eval(first, "GetFrameRate()"), "7");
    // A host that has stopped ends its own natives only.
    EXPECT_EQ(Eval(first, "ExitMessage()"), "<error>");
    // ExitMessage without its argument is an error, so the first host is stopped from here on and
    // even a correct GetFrameRate call in it fails.
    EXPECT_TRUE(first.Stopped());
    EXPECT_EQ(Eval(second, "GetFrameRate()"), "9");
    EXPECT_EQ(Eval(first, "GetFrameRate()"), "<error>");
    EXPECT_FALSE(second.Stopped());
}

} // namespace
