#pragma once
// The stack of current directories, full paths and listings of
// subdirectories. The launcher enters system/ and games/, a game enters its
// own directory; every EnterDirectory is paired with one LeaveDirectory.
#include <string>
#include <vector>

namespace talvex::shell {

// Saves the current directory on the stack (always), then changes to `name`.
bool EnterDirectory(const std::string& name);
// Changes back to the directory saved last and drops it from the stack.
bool LeaveDirectory();
// Creates one directory; an existing one gives false, which callers ignore.
bool CreateDirectory(const std::string& path);
// The current directory, a slash, then `name`.
std::string MakeFullPath(const std::string& name);
// The last component of a directory name ("games/demo/" gives "demo"): the
// name a game's package, saves and screenshots go by.
std::string GameFolderName(std::string path);

// Subdirectories of the current directory that match a shell wildcard and
// do not start with a full stop, in the order the file system gives them.
struct DirectoryListing {
    std::vector<std::string> names;
    size_t cursor = 0;
};
DirectoryListing ListDirectories(const std::string& pattern);
bool ListingAtEnd(const DirectoryListing& listing);
// The name at the cursor, which then moves on; empty at the end.
std::string NextListedName(DirectoryListing& listing);

} // namespace talvex::shell
