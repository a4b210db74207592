// The command line every authoring tool parses the same way
// (tools/common/CommandLine.h): help, unknown options, values that are
// missing or refused, in the order the arguments come.
#include "ToolRunner.h"

#include <gtest/gtest.h>

using namespace talvex::test;

namespace {

TEST(ToolCommandLine, UsageErrorsComeInTheOrderOfTheArguments) {
    struct Case {
        const char* tool;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::string usage = " (try --help)\n";
    for (const Case& c : std::vector<Case>{
             {"wsimport",
              {"--bogus", "a.png", "b.rws"},
              2,
              "wsimport: unknown option --bogus" + usage},
             // An option that takes a value but comes last.
             {"wsimport",
              {"a.png", "b.rws", "--border"},
              2,
              "wsimport: --border needs a number, 1 or more" + usage},
             {"spriteimport",
              {"a.png", "b.rss", "--frame"},
              2,
              "spriteimport: --frame needs a value" + usage},
             {"spriteimport",
              {"--frame", "0x4", "a.png", "b.rss"},
              2,
              "spriteimport: --frame needs a size WxH, e.g. 16x32" + usage},
             {"spriteimport",
              {"--frame", "4x4", "--frames", "up=0,1", "a.png", "b.rss"},
              2,
              "spriteimport: --frames DIR=LIST needs a direction name" + usage},
             // The argument after an option is its value, whatever it looks like.
             {"flicencode",
              {"--speed", "--help", "out.flc", "a.png"},
              2,
              "flicencode: --speed needs milliseconds from 1 to 65535" + usage},
             {"tpkpack", {"--extract"}, 2, "tpkpack: --extract needs a directory" + usage},
             // The first fault wins, and --help after it comes too late.
             {"tpkpack", {"--bogus", "--help"}, 2, "tpkpack: unknown option --bogus" + usage},
             {"fontimport", {"--help", "--bogus"}, 0, ""},
             // Flags take no value; "-" alone is a plain argument.
             {"mapimport",
              {"--quiet", "--strict", "-"},
              2,
              "mapimport: give a Tiled map and the .rmp file to write" + usage},
         }) {
        ToolResult r = RunTool(c.tool, c.args);
        EXPECT_EQ(r.status, c.status) << c.tool << " " << c.err;
        EXPECT_EQ(r.err, c.err) << c.tool;
    }
}

} // namespace
