/*
 * Converts text between the byte, UTF-16 and whole-character forms, and reads script files. A
 * script's bytes come from ReadScriptFile and go through DecodeScriptSource, which checks them
 * with IsValidUtf8 before choosing a decoding. The conversions replace what they cannot represent
 * instead of failing.
 */
#include "script/ScriptText.h"

#include "common/Utf8.h"

#include <algorithm>

namespace talvex::script {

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
            out += '?';
            // Moves on a byte, so malformed input cannot hold the loop in place.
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
        // The bounds test comes before the look at the next unit; a high surrogate at the end
        // gives a single '?'.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        out += '?';
    }
    return out;
}

std::u32string Utf16ToCharacters(const char16_t* text, size_t length) {
    std::u32string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        out += c;
    }
    return out;
}

std::u16string CharactersToUtf16(const std::u32string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            // U+1F600 less 0x10000 is 0xF600; its upper bits, 0x3D, give D83D and its lower ten,
            // 0x200, give DE00.
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::u16string DecodeScriptSource(const std::string& bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    // One malformed sequence turns the whole file to Latin-1, so a valid C3 A9 elsewhere in it
    // becomes two characters.
    if (!IsValidUtf8(bytes)) {
        // Without the unsigned step, byte E9 would become FFE9 where char is signed.
        for (char c : bytes)
            text += static_cast<char16_t>(static_cast<unsigned char>(c));
        return text;
    }
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        ReadUtf8(bytes, i, code);
        if (code >= 0x10000) {
            code -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (code >> 10));
            text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
    }
    return text;
}

std::string ReadScriptFile(FILE* file, uint32_t size) {
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < size) {
        // Never asks past `size`: 100,000 bytes are read as 65,536 and then 34,464.
        size_t want = std::min<size_t>(sizeof buffer, size - bytes.size());
        size_t got = std::fread(buffer, 1, want, file);
        // End of file or a read error keeps what was read so far.
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

} // namespace talvex::script
