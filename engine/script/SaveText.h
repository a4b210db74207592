#pragma once
// Keys and values of save files as they are stored on their lines. A save
// line is `key=value` read up to its line feed, so what a script writes is
// stored with the characters the line cannot hold escaped: backslash as \\,
// line feed as \n, carriage return as \r, a NUL byte as \0, and in keys the
// equals sign, a leading '[' and leading blanks as \xHH. Reading undoes
// exactly these; any other backslash is kept, so files without escapes read
// as they always did.
//
// Lines are read at most 511 characters at a time, so a stored value whose
// line would be longer is spread over several lines on disk: every line but
// the last ends with the mark \+ (a backslash no other backslash pairs
// with, then a plus), and the line after it goes on with the value. The
// document in memory always holds the value whole.
#include "common/FileHandle.h"
#include "platform/IniFile.h"

#include <string>

namespace talvex::script {

// The longest stored (escaped) key: it, the equals sign and the mark fill a
// line. A longer key cannot be stored.
constexpr size_t MaxStoredSaveKey = 507;

std::string EscapeSaveKey(const std::string& key);
std::string EscapeSaveValue(const std::string& value);
std::string UnescapeSaveText(const std::string& stored);

// A save document read from `size` bytes of `stream` (closed), spread
// values joined again.
bool ReadSaveDocument(platform::IniFile& doc, FilePtr stream, long size);
// The document as it goes to disk: values spread over lines that are read
// back whole.
platform::IniFile SaveDocumentOnLines(const platform::IniFile& doc);

} // namespace talvex::script
