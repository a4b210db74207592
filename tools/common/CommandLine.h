#pragma once
// Small helpers shared by the authoring tools: strict number parsing, option
// values and the one-line error format "tool: file: what".
#include "common/TextNumbers.h"

#include <cstdio>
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

// Walks argv: options with values and plain arguments.
class Arguments {
public:
    Arguments(int argc, char** argv) : args_(argv + 1, argv + argc) {}
    bool Done() const { return index_ >= args_.size(); }
    const std::string& Peek() const { return args_[index_]; }
    std::string Next() { return args_[index_++]; }
    // The value after an option; false when there is none.
    bool Value(std::string& value) {
        if (Done())
            return false;
        value = Next();
        return true;
    }

private:
    std::vector<std::string> args_;
    size_t index_ = 0;
};

} // namespace talvex::tools
