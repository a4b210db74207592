/*
 * Tests for folders and creates them, parents first.
 */
#include "platform/Folders.h"

#include <cerrno>
#include <sys/stat.h>

namespace talvex::platform {

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolders(const std::string& path) {
    if (path.empty() || IsFolder(path))
        return !path.empty();
    size_t slash = path.find_last_of('/');
    // For "a/b/c" the calls go down to "a", then create "a", "a/b" and "a/b/c" in turn. A slash at
    // position 0 is the root and ends the descent.
    if (slash != std::string::npos && slash > 0)
        CreateFolders(path.substr(0, slash));
    // EEXIST may also mean a plain file of that name, hence the final IsFolder.
    return (mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) && IsFolder(path);
}

} // namespace talvex::platform
