#pragma once
// UTF-8 decoding shared by the script host (script files, texts) and the
// tools (character lists).
#include <cstddef>
#include <string>

namespace talvex {

inline bool IsUtf8Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Reads one UTF-8 sequence at `i`; false when it is not well formed.
inline bool ReadUtf8(const std::string& bytes, size_t& i, char32_t& code) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    size_t length;
    char32_t minimum;
    if (c < 0x80) {
        code = c;
        ++i;
        return true;
    } else if ((c & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = c & 0x07;
    } else {
        return false;
    }
    if (bytes.size() - i < length)
        return false;
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(bytes[i + k]);
        if (!IsUtf8Continuation(next))
            return false;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    i += length;
    return true;
}

} // namespace talvex
