#pragma once
// Strict parsing of numbers and colours written as text, shared by the
// tools' command lines and the Tiled converter's properties.
#include <cerrno>
#include <cstdlib>
#include <string>

namespace talvex {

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

// The value of a hexadecimal digit, -1 for any other character.
inline int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Six hexadecimal digits RRGGBB, with or without a leading '#'.
inline bool ParseHexColor(const std::string& text, unsigned& red, unsigned& green, unsigned& blue) {
    std::string digits = text.size() == 7 && text[0] == '#' ? text.substr(1) : text;
    if (digits.size() != 6)
        return false;
    unsigned value[6];
    for (int i = 0; i < 6; ++i) {
        int digit = HexDigit(digits[i]);
        if (digit < 0)
            return false;
        value[i] = static_cast<unsigned>(digit);
    }
    red = value[0] * 16 + value[1];
    green = value[2] * 16 + value[3];
    blue = value[4] * 16 + value[5];
    return true;
}

} // namespace talvex
