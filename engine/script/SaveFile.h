#pragma once
// A save document opened by a script's OpenFile: read from save/<name> and
// written back there only when the script wrote to it.
#include "platform/IniFile.h"

#include <string>
#include <vector>

namespace talvex::script {

class SaveFileRegistry;

struct SaveFile {
    SaveFile() = default;
    ~SaveFile(); // leaves the registry it is in
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    std::string path; // "save/" + name
    platform::IniFile document;
    bool written = false;
    // The game's list of open save files, so that an end of the process
    // before the collector ran can still write them; null outside a game.
    SaveFileRegistry* registry = nullptr;
};

// The save files a game has open (owned by their script objects).
class SaveFileRegistry {
public:
    SaveFileRegistry() = default;
    ~SaveFileRegistry(); // files still open forget the registry
    SaveFileRegistry(const SaveFileRegistry&) = delete;
    SaveFileRegistry& operator=(const SaveFileRegistry&) = delete;

    void Add(SaveFile& file);
    void Remove(SaveFile& file);
    const std::vector<SaveFile*>& Files() const { return files_; }

private:
    std::vector<SaveFile*> files_;
};

} // namespace talvex::script
