/*
 * Turns a list of characters given as text into code points and merges them with the 256-glyph
 * font's characters. ReadCharacterList takes its argument as a file if one exists by that name and
 * otherwise passes it to ReadRanges, which reads the codes through ReadCode. The list it returns
 * may hold duplicates in any order; the map in ExtendedFontCharacters sorts and merges them.
 */
#include "CharacterList.h"

#include "GlyphRenderer.h"
#include "common/TextNumbers.h"
#include "common/Utf8.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace talvex::tools {

namespace {

constexpr char32_t LastCharacter = 0x10FFFF;

// "U+" and 1 to 6 hex digits at `at`, moved past them.
bool ReadCode(const std::string& text, size_t& at, char32_t& code) {
    if (text.compare(at, 2, "U+") != 0 && text.compare(at, 2, "u+") != 0)
        return false;
    at += 2;
    size_t digits = 0;
    code = 0;
    // Up to seven digits are read so that a seventh makes the count check below fail; seven hex
    // digits still fit in 32 bits.
    while (at < text.size() && HexDigit(text[at]) >= 0 && digits < 7) {
        code = code * 16 + static_cast<char32_t>(HexDigit(text[at]));
        ++at;
        ++digits;
    }
    return digits >= 1 && digits <= 6 && code <= LastCharacter;
}

bool ReadRanges(const std::string& text, std::vector<char32_t>& listed) {
    size_t at = 0;
    while (true) {
        char32_t first, last;
        if (!ReadCode(text, at, first))
            return false;
        last = first;
        if (at < text.size() && text[at] == '-') {
            ++at;
            if (!ReadCode(text, at, last) || last < first)
                return false;
        }
        // The end test follows the push, so a single code, where `first` equals `last`, is listed
        // once. Surrogates are passed over without an error: U+D7FF-U+E000 lists two characters.
        for (char32_t c = first;; ++c) {
            if (c < 0xD800 || c > 0xDFFF)
                listed.push_back(c);
            if (c == last)
                break;
        }
        if (at == text.size())
            return true;
        if (text[at] != ',')
            return false;
        // Another code must follow a comma, so a trailing one makes ReadCode fail.
        ++at;
    }
}

} // namespace

Result<std::vector<char32_t>> ReadCharacterList(const std::string& fileOrRanges, bool& badList) {
    badList = false;
    std::vector<char32_t> listed;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(fileOrRanges, ignored)) {
        std::ifstream in(fileOrRanges, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            return Failure{"cannot be read"};
        size_t i = 0;
        while (i < text.size()) {
            char32_t code;
            if (!ReadUtf8(text, i, code))
                return Failure{"is not UTF-8 text"};
            listed.push_back(code);
        }
        return listed;
    }
    if (!ReadRanges(fileOrRanges, listed)) {
        badList = true;
        return Failure{"--chars needs a UTF-8 text file or code point ranges such as "
                       "U+0400-U+04FF,U+2116"};
    }
    return listed;
}

std::vector<FontCharacter> ExtendedFontCharacters(const std::vector<char32_t>& listed) {
    std::map<char32_t, char32_t> drawn;
    const std::vector<char32_t> slots = ByteFontCharacters();
    for (char32_t c : listed)
        drawn[c] = c;
    // Runs after the listed characters so that the slots win: a listed U+0080 is drawn as the euro
    // sign of slot 128, which is also entered under its own code U+20AC.
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        drawn[slots[slot]] = slots[slot];
        drawn[static_cast<char32_t>(slot)] = slots[slot];
    }
    std::vector<FontCharacter> characters;
    for (const auto& [code, shown] : drawn)
        characters.push_back(FontCharacter{code, shown});
    return characters;
}

} // namespace talvex::tools
