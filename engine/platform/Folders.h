#pragma once
// Folders on disk.
#include <string>

namespace talvex::platform {

// True when `path` names a folder.
bool IsFolder(const std::string& path);
// Creates `path` and every missing folder above it; true when it exists as
// a folder afterwards.
bool CreateFolders(const std::string& path);

} // namespace talvex::platform
