// What every script host keeps the same way, seen through a host that runs
// no script engine at all: the interface alone gives the error rules and
// the error text.
#include "script/ScriptHost.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::script;

namespace {

// Runs "scripts" by capturing the errors they name; the caller is always
// at one place.
class ScriptedHost final : public ScriptHost {
public:
    bool LoadAndRun(const std::string& path, FilePtr) override {
        AddLinkedFile(path);
        CaptureError(ScriptError{"syntax error", path, 3, "var x = ;", 8});
        return true;
    }
    bool CallFunction(const std::string& name) override {
        CaptureError(ScriptError{"later error in " + name, "other.js", 9, "", 0});
        return true;
    }
    bool HasFunction(const std::string&) override { return false; }

private:
    void CallerPlace(std::string& file, int& line) const override {
        file = "scripts/caller.js";
        line = 12;
    }
};

TEST(ScriptHostState, FirstErrorWinsUntilANativeReports) {
    ScriptedHost host;
    host.RequestEnd(); // an exit request is no error
    EXPECT_FALSE(host.Stopped());
    LoadAndRun(host, "scripts/main.js", nullptr);
    CallFunction(host, "game");
    EXPECT_TRUE(host.Stopped());
    EXPECT_EQ(host.MainScript(), "scripts/main.js");
    EXPECT_EQ(FormatScriptError(host), "Script error in 'scripts/main.js', line: 3\n\n"
                                       "syntax error\nvar x = ;\n");
    EXPECT_EQ(host.Error().tokenOffset, 8);

    // A native's report overwrites, placed at its caller, without a source.
    ReportScriptError(host, "GetTile called with less than 3 parameters");
    EXPECT_EQ(FormatScriptError(host), "Script error in 'scripts/caller.js', line: 12\n\n"
                                       "GetTile called with less than 3 parameters\n\n");
    EXPECT_EQ(host.Error().tokenOffset, 0);
}

} // namespace
