/*
 * Lists a folder given by path or by open descriptor; both ways end in ReadEntries, which takes
 * over the folder stream and closes it.
 */
#include "platform/FolderEntries.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace talvex::platform {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool ReadEntries(DIR* opened, std::vector<std::string>& names) {
    names.clear();
    std::unique_ptr<DIR, DirCloser> dir(opened);
    // A failed open arrives here as null, after `names` was cleared, so callers never see names
    // from an earlier listing.
    if (!dir)
        return false;
    while (dirent* entry = readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    return true;
}

} // namespace

bool ListFolderEntries(const std::string& path, std::vector<std::string>& names) {
    return ReadEntries(opendir(path.empty() ? "." : path.c_str()), names);
}

// Opening "." gives a descriptor with its own read position; one made by dup would share the
// position of `folder`.
bool ListFolderEntriesAt(int folder, std::vector<std::string>& names) {
    // A copy of the descriptor, which the folder stream then owns and closes.
    int copy = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0) {
        names.clear();
        return false;
    }
    DIR* dir = fdopendir(copy);
    // fdopendir takes over the descriptor only when it succeeds, so after a failure it must be
    // closed here.
    if (!dir)
        close(copy);
    return ReadEntries(dir, names);
}

} // namespace talvex::platform
