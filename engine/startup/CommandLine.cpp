#include "startup/CommandLine.h"

#include <cctype>

namespace {

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& text) {
    std::vector<std::string> arguments;
    size_t at = 0;
    const size_t end = text.size();
    for (;;) {
        while (at < end && IsBlank(text[at]))
            ++at;
        if (at >= end)
            break;
        size_t start = at;
        if (text[at] == '"') {
            start = ++at;
            while (at < end && text[at] != '"')
                ++at;
            arguments.push_back(text.substr(start, at - start));
            if (at < end)
                ++at; // the closing quote
        } else {
            while (at < end && !IsBlank(text[at]))
                ++at;
            arguments.push_back(text.substr(start, at - start));
        }
    }
    return arguments;
}
