#pragma once
// The one way the engine reads a folder's entries.
#include <string>
#include <vector>

namespace talvex::platform {

// The names in the folder at `path` ("" is the current folder), in the
// order the file system gives them, without "." and "..". False (and no
// names) when the folder cannot be read.
bool ListFolderEntries(const std::string& path, std::vector<std::string>& names);
// The same for a folder open as `folder`; the descriptor stays open and its
// position is untouched.
bool ListFolderEntriesAt(int folder, std::vector<std::string>& names);

} // namespace talvex::platform
