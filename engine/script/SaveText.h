#pragma once
// Keys and values of save files as they are stored on their lines. A save
// line is `key=value` read up to its line feed, so what a script writes is
// stored with the characters the line cannot hold escaped: backslash as \\,
// line feed as \n, carriage return as \r, a NUL byte as \0, and in keys the
// equals sign, a leading '[' and leading blanks as \xHH. Reading undoes
// exactly these; any other backslash is kept, so files without escapes read
// as they always did.
#include <string>

namespace talvex::script {

std::string EscapeSaveKey(const std::string& key);
std::string EscapeSaveValue(const std::string& value);
std::string UnescapeSaveText(const std::string& stored);

} // namespace talvex::script
