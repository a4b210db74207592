#pragma once
// Many files replaced together (the saves at a game's end), each as
// OutputFile replaces one: written to a temporary beside its target and
// renamed over it only once it is on disk. What the batch shares is the
// syncs: one sync of each file system for every temporary on it instead of
// one per file, then the renames, then one sync of each folder. A crash at
// any moment still leaves every target old or new.
#include "common/FileDescriptor.h"

#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace talvex {

class OutputFileBatch {
public:
    OutputFileBatch() = default;
    ~OutputFileBatch(); // removes the temporaries of files never committed
    OutputFileBatch(const OutputFileBatch&) = delete;
    OutputFileBatch& operator=(const OutputFileBatch&) = delete;

    // Writes `bytes` to a temporary beside the entry `name` of the open
    // folder `folder`. False, with the system's error number, when that
    // fails; the file is then not part of the batch.
    bool Add(int folder, const std::string& name, const std::string& bytes, int& errorNumber);
    // Puts every file added since the last commit in place. For each that
    // could not be, its temporary is removed (the target stays as it was)
    // and `failed` is told its number (0 for the first added) and error.
    void Commit(const std::function<void(size_t file, int errorNumber)>& failed);

private:
    struct Pending {
        size_t folder; // in folders_
        std::string temporary;
        std::string name;
        size_t file;
    };
    size_t FolderIndex(int folder);

    std::vector<FileDescriptor> folders_;
    std::vector<dev_t> folderDevices_;
    std::map<std::pair<dev_t, ino_t>, size_t> folderIndex_;
    std::vector<Pending> pending_;
    size_t added_ = 0;
};

} // namespace talvex
