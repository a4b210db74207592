#pragma once
// The command line shared by the authoring tools: the options table and its
// one parse, strict number parsing, and the one-line error format
// "tool: file: what".
#include "common/TextNumbers.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace talvex::tools {

// Exit codes of the authoring tools.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

inline int Fail(const char* tool, const std::string& file, const std::string& what) {
    std::fprintf(stderr, "%s: %s: %s\n", tool, file.c_str(), what.c_str());
    return ExitFailure;
}

inline int UsageError(const char* tool, const std::string& what) {
    std::fprintf(stderr, "%s: %s (try --help)\n", tool, what.c_str());
    return ExitUsage;
}

// "12,3,4" into numbers within [min, max].
inline bool ParseIntList(const std::string& text, long min, long max, std::vector<long>& values) {
    values.clear();
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        long v = 0;
        if (!ParseInt(
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                min, max, v))
            return false;
        values.push_back(v);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// "WxH" with both sides within [min, max].
inline bool ParseSize(const std::string& text, long min, long max, long& width, long& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    return ParseInt(text.substr(0, x), min, max, width) &&
           ParseInt(text.substr(x + 1), min, max, height);
}

// A tool's options and what each does. Parse walks the arguments once, in
// the order every tool shares: --help (or -h) prints the help and ends with
// 0; an option it does not know ("unknown option --x"), or one whose value
// is missing or refused, ends with a usage error; anything else (also "-"
// alone) is a plain argument, kept in order.
class CommandLine {
public:
    CommandLine(const char* tool, void (*printHelp)()) : tool_(tool), printHelp_(printHelp) {}

    // An option without a value.
    void Flag(const std::string& name, std::function<void()> set);
    // An option with a value; a missing value, or one `take` refuses
    // (false), is the usage error `usage`.
    void Option(const std::string& name, const std::string& usage,
                std::function<bool(const std::string& value)> take);
    // An option with a value whose usage errors depend on it: `take` gives
    // the error, empty when it took the value. A missing value is
    // "<name> needs a value".
    void Option(const std::string& name, std::function<std::string(const std::string& value)> take);

    // The status to end with, or nothing to go on with `plain` filled.
    std::optional<int> Parse(int argc, char** argv, std::vector<std::string>& plain) const;

private:
    struct Entry {
        std::string name;
        bool takesValue = false;
        std::function<void()> set;
        std::function<std::string(const std::string&)> take;
        std::string missing; // the usage error of a missing value
    };
    const Entry* Find(const std::string& name) const;

    const char* tool_;
    void (*printHelp_)();
    std::vector<Entry> entries_;
};

} // namespace talvex::tools
