#include "startup/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(CommandLine, SplittingTable) {
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", {}},
        {" \t\r\n\v\f ", {}},
        {"-game demo", {"-game", "demo"}},
        {"\"my game\" -x", {"my game", "-x"}},
        {"a\"b c\"", {"a\"b", "c\""}}, // quotes group only when they open
        {"\"unclosed rest  of line", {"unclosed rest  of line"}},
        {"\"quoted\"next", {"quoted", "next"}}, // a closing quote ends the argument
        {"\"\" x", {"", "x"}},                  // an empty quoted argument
        {"  lead\ttab\nnewline  ", {"lead", "tab", "newline"}},
        {"\"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.text), c.arguments) << "command line: [" << c.text << "]";
}
