#pragma once
// Small helpers shared by the authoring tools: strict number parsing, option
// values and the one-line error format "tool: file: what".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tool {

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

// A whole decimal integer within [min, max], nothing else.
inline bool ParseInt(const std::string& text, long min, long max, long& value) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max)
        return false;
    value = v;
    return true;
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

// Six hexadecimal digits RRGGBB.
inline bool ParseHexColor(const std::string& text, unsigned& red, unsigned& green, unsigned& blue) {
    std::string digits = text.size() == 7 && text[0] == '#' ? text.substr(1) : text;
    if (digits.size() != 6)
        return false;
    unsigned value[6];
    for (int i = 0; i < 6; ++i) {
        char c = digits[i];
        if (c >= '0' && c <= '9')
            value[i] = c - '0';
        else if (c >= 'a' && c <= 'f')
            value[i] = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value[i] = c - 'A' + 10;
        else
            return false;
    }
    red = value[0] * 16 + value[1];
    green = value[2] * 16 + value[3];
    blue = value[4] * 16 + value[5];
    return true;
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

} // namespace tool
