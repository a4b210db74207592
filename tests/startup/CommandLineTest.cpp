/*
 * Checks how a command line is split into arguments and when the arguments ask for help. Both
 * tests run a table of cases through one function and name the failing case in the message.
 */
#include "startup/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace talvex::startup;

TEST(CommandLine, SplittingTable) {
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    };
    // In a"b c" the quote comes after a letter, so it is an ordinary character and the space still
    // splits the text.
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

TEST(CommandLine, AsksForHelp) {
    struct Case {
        std::vector<std::string> arguments;
        bool help;
    };
    const Case cases[] = {
        {{}, false},
        {{"--help"}, true},
        {{"-h"}, true},
        {{"-game", "demo", "--help"}, true},
        {{"-game", "--help"}, false}, // a game's directory may be named so
        {{"-help"}, false},
        {{"--helpful"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.arguments;
        // Takes the place of argv[0], the program's own name, which is not an argument.
        words.insert(words.begin(), "engine");
        std::vector<char*> argv;
        // The pointers lead into `words`, so it must not change once they are collected.
        for (std::string& word : words)
            argv.push_back(word.data());
        EXPECT_EQ(AsksForHelp(static_cast<int>(argv.size()), argv.data()), c.help)
            << ::testing::PrintToString(c.arguments);
    }
}
