#pragma once
// A save document opened by a script's OpenFile: read from save/<name> and
// written back there only when the script wrote to it.
#include "platform/IniFile.h"

#include <list>
#include <string>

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
    std::list<SaveFile*>::iterator place; // its entry in the registry's list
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
    // In the order they were opened.
    const std::list<SaveFile*>& Files() const { return files_; }

private:
    // A list, so that thousands of files leaving one by one (collected at
    // the game's end) take no longer than their number.
    std::list<SaveFile*> files_;
};

} // namespace talvex::script
