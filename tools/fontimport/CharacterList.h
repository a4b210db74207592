#pragma once
// The characters an extended font holds: those of the 256-glyph font (its
// slots 0 to 255, and the Windows-1252 characters at their own code
// points) and the ones `--chars` lists, from a UTF-8 text file or as
// ranges of code points.
#include "common/Result.h"

#include <string>
#include <vector>

namespace talvex::tools {

// A glyph of an extended font: the character it stands for and the
// character drawn for it (they differ only in slots 128 to 159, which show
// what they show in the 256-glyph font).
struct FontCharacter {
    char32_t code;
    char32_t drawn;
};

// `fileOrRanges` names an existing file (every character of its UTF-8 text) or
// lists ranges: "U+0400-U+04FF,U+2116" (U+ before every number, hex). A
// failure says that the file is not UTF-8 text or the list cannot be read;
// `badList` tells the second case (a command-line error).
Result<std::vector<char32_t>> ReadCharacterList(const std::string& fileOrRanges, bool& badList);

// The extended font's characters in ascending order of code: the
// 256-glyph font's and `listed`.
std::vector<FontCharacter> ExtendedFontCharacters(const std::vector<char32_t>& listed);

} // namespace talvex::tools
