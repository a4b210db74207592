/*
 * Converts UTF-8 and UTF-16 text to the engine's one-byte characters, and script files to UTF-16.
 * ReadUtf8 is the one strict decoder behind validation, Utf8ToLatin1 and DecodeScriptSource. It
 * moves the index only on success, so the caller decides how to go on after a bad byte.
 * DecodeScriptSource checks the whole text first and can then ignore the decoder's result.
 */
#include "script/ScriptText.h"

namespace talvex::script {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Reads one UTF-8 sequence at `i`; false when it is not well formed.
bool ReadUtf8(const std::string& bytes, size_t& i, char32_t& code) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    size_t length;
    // The smallest code that needs this length: C0 80 would decode to 0, below 0x80, and is
    // refused as overlong.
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
    // A sequence cut off by the end is refused before its missing bytes are read.
    if (bytes.size() - i < length)
        return false;
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(bytes[i + k]);
        if (!IsContinuation(next))
            return false;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    i += length;
    return true;
}

} // namespace

bool IsValidUtf8(const std::string& bytes) {
    size_t i = 0;
    char32_t code;
    while (i < bytes.size())
        if (!ReadUtf8(bytes, i, code))
            return false;
    return true;
}

std::string Utf8ToLatin1(const char* text) {
    std::string bytes(text ? text : "");
    std::string out;
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t code;
        if (!ReadUtf8(bytes, i, code)) {
            // Only one byte is passed over, so a cut-off E2 82 gives two question marks.
            out += '?';
            ++i;
            continue;
        }
        out += code > 0xFF ? '?' : static_cast<char>(code);
    }
    return out;
}

std::string Utf16ToLatin1(const char16_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char16_t c = text[i];
        if (c <= 0xFF) {
            out += static_cast<char>(c);
            continue;
        }
        // Skips the second half of a pair; a lone surrogate also gives one '?'.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        out += '?';
    }
    return out;
}

std::u16string DecodeScriptSource(const std::string& bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    if (!IsValidUtf8(bytes)) {
        // Without the unsigned step, bytes from 0x80 up would be sign-extended where char is
        // signed.
        for (char c : bytes)
            text += static_cast<char16_t>(static_cast<unsigned char>(c));
        return text;
    }
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        ReadUtf8(bytes, i, code);
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, which is split into D83D and DE00.
            code -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (code >> 10));
            text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
    }
    return text;
}

} // namespace talvex::script
