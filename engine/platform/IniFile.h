#pragma once
// Line-oriented documents of `key=value` lines under `[section]` headers:
// engine.ini, system.ini, game.inf and save files.
#include "common/FileHandle.h"

#include <cstdio>
#include <string>
#include <vector>

namespace talvex::platform {

struct IniEntry {
    std::string key;
    std::string value;
};

struct IniSection {
    std::string name; // empty: the nameless section before any header
    std::vector<IniEntry> entries;
};

struct IniFile {
    std::vector<IniSection> sections;
};

bool Load(IniFile& doc, const std::string& path);
// Load for a file already open (closed here; null gives an empty document).
bool Load(IniFile& doc, FilePtr file);
// Reads at most `size` bytes from `stream`, which it closes; a null stream
// gives an empty document.
bool LoadFromStream(IniFile& doc, FilePtr stream, long size);
// Tells whether a whole line (read from its start to its line feed, which
// is not part of `line`) goes on in the line after it; when it does, it
// takes its mark off `line` and returns true.
using LineContinues = bool (*)(std::string& line);
// LoadFromStream for documents that spread long lines over several (save
// files): a line `continues` accepts is joined with the whole line after
// it before it is read as a key, a value or a header.
bool LoadFromStream(IniFile& doc, FilePtr stream, long size, LineContinues continues);
// Replaces the file at `path` only when the whole document reached the disk
// (common/OutputFile.h); false otherwise, with the system's error number.
bool Save(const IniFile& doc, const std::string& path);
bool Save(const IniFile& doc, const std::string& path, int& errorNumber);
// The same for the entry `name` of the open folder `folder`.
bool Save(const IniFile& doc, int folder, const std::string& name, int& errorNumber);
// The bytes Save writes.
std::string DocumentText(const IniFile& doc);
void Clear(IniFile& doc);

bool GetString(const IniFile& doc, const std::string& section, const std::string& key,
               std::string& out, size_t capacity, const std::string& defaultValue);
bool GetInt(const IniFile& doc, const std::string& section, const std::string& key, int& out,
            int defaultValue);
bool GetDouble(const IniFile& doc, const std::string& section, const std::string& key, double& out,
               double defaultValue);
bool GetBool(const IniFile& doc, const std::string& section, const std::string& key, bool& out,
             bool defaultValue);
bool SetString(IniFile& doc, const std::string& section, const std::string& key,
               const std::string& value);
bool SetInt(IniFile& doc, const std::string& section, const std::string& key, int value);
bool SetDouble(IniFile& doc, const std::string& section, const std::string& key, double value);
bool SetBool(IniFile& doc, const std::string& section, const std::string& key, bool value);

// One-shot readers: load the file, read one value, forget the document.
bool ReadIniString(const std::string& path, const std::string& section, const std::string& key,
                   std::string& out, size_t capacity, const std::string& defaultValue);
bool ReadIniInt(const std::string& path, const std::string& section, const std::string& key,
                int& out, int defaultValue);

} // namespace talvex::platform
