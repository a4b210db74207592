/*
 * Turns keys and values into text that fits on one save line, and back. Both directions work in a
 * single pass, and one reader serves keys and values alike, because a literal backslash is stored
 * doubled and so cannot be taken for the start of an escape.
 */
#include "script/SaveText.h"

#include "common/TextNumbers.h"

#include <cctype>

namespace talvex::script {

namespace {

void AppendHex(std::string& out, unsigned char c) {
    const char* digits = "0123456789ABCDEF";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
}

// Escapes shared by keys and values; false when `c` needs none.
bool AppendCommonEscape(std::string& out, char c) {
    switch (c) {
    case '\\':
        out += "\\\\";
        return true;
    case '\n':
        out += "\\n";
        return true;
    case '\r':
        out += "\\r";
        return true;
    case '\0':
        out += "\\0";
        return true;
    default:
        return false;
    }
}

} // namespace

std::string EscapeSaveKey(const std::string& key) {
    std::string out;
    bool leading = true; // the reader skips leading blanks and takes '[' as a header
    for (char c : key) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (AppendCommonEscape(out, c)) {
            leading = false;
            continue;
        }
        // The key " a=b" is stored as "\x20a\x3Db"; a blank or '[' after the 'a' would stay as it
        // is.
        if (c == '=' || (leading && (c == '[' || std::isspace(byte))))
            AppendHex(out, byte);
        else
            out += c;
        leading = leading && std::isspace(byte);
    }
    return out;
}

std::string EscapeSaveValue(const std::string& value) {
    std::string out;
    for (char c : value)
        if (!AppendCommonEscape(out, c))
            out += c;
    return out;
}

std::string UnescapeSaveText(const std::string& stored) {
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        char c = stored[i];
        char next = i + 1 < stored.size() ? stored[i + 1] : '\0';
        // A backslash that ends the text has nothing to escape and is kept.
        if (c != '\\' || i + 1 == stored.size()) {
            out += c;
            continue;
        }
        if (next == '\\' || next == 'n' || next == 'r' || next == '0') {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == '0' ? '\0' : '\\';
            // Skips the second character, so a stored "\\n" gives a backslash and an 'n', not a
            // line feed.
            ++i;
        } else if (next == 'x' && i + 3 < stored.size() && HexDigit(stored[i + 2]) >= 0 &&
                   HexDigit(stored[i + 3]) >= 0) {
            // For "\x3D" this is 3 * 16 + 13 = 61, the equals sign.
            out += static_cast<char>(HexDigit(stored[i + 2]) * 16 + HexDigit(stored[i + 3]));
            i += 3;
        } else {
            // Only the backslash is taken here; the next character goes through the loop as
            // ordinary text.
            out += c;
        }
    }
    return out;
}

} // namespace talvex::script
