#include "script/SaveText.h"

#include "common/TextNumbers.h"

#include <algorithm>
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

// Lines are read in pieces of 511 characters, the line feed among them.
constexpr size_t MaxLineText = 510;
const std::string Mark = "\\+";

// How many backslashes `text` ends with.
size_t TrailingBackslashes(const std::string& text) {
    size_t count = 0;
    while (count < text.size() && text[text.size() - 1 - count] == '\\')
        ++count;
    return count;
}

// Whether `text` ends with the mark: a plus after an odd run of backslashes.
bool EndsWithMark(const std::string& text) {
    if (text.empty() || text.back() != '+')
        return false;
    return TrailingBackslashes(text.substr(0, text.size() - 1)) % 2 == 1;
}

bool TakeMark(std::string& line) {
    if (!EndsWithMark(line))
        return false;
    line.erase(line.size() - Mark.size());
    return true;
}

// The value as it stands on the lines after `key=`: pieces joined by the
// mark and a line feed, each line at most MaxLineText characters.
std::string SpreadValue(const std::string& key, std::string value) {
    // A value of its own ending like a mark (only text from elsewhere can:
    // the writer's escapes pair every backslash) gets one backslash more,
    // which reads as the same text.
    if (EndsWithMark(value))
        value.insert(value.size() - 1, "\\");
    size_t room = MaxLineText - std::min(key.size() + 1, MaxLineText - Mark.size());
    if (value.size() <= room)
        return value;
    std::string spread;
    size_t start = 0;
    while (value.size() - start > room) {
        size_t take = room - Mark.size();
        // A piece never ends in an unpaired backslash: that one and the
        // mark's would read as a pair.
        if (TrailingBackslashes(value.substr(start, take)) % 2 == 1)
            --take;
        spread += value.substr(start, take) + Mark + "\n";
        start += take;
        room = MaxLineText;
    }
    spread += value.substr(start);
    return spread;
}

} // namespace

bool ReadSaveDocument(platform::IniFile& doc, FilePtr stream, long size) {
    return platform::LoadFromStream(doc, std::move(stream), size, TakeMark);
}

platform::IniFile SaveDocumentOnLines(const platform::IniFile& doc) {
    platform::IniFile lines = doc;
    for (platform::IniSection& section : lines.sections)
        for (platform::IniEntry& entry : section.entries)
            entry.value = SpreadValue(entry.key, entry.value);
    return lines;
}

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
