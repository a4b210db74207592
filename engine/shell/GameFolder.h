#pragma once
// Opening the names a game gives inside the game's folder (the current
// directory) so that nothing outside it is ever opened: the name is walked
// one component at a time with openat and O_NOFOLLOW from the folder
// itself. A symbolic link is read and its target walked in its place, from
// the folder the link is in, so a link may lead elsewhere in the game but
// an absolute target or one that climbs above the game's folder opens
// nothing. Only regular files are opened as files, without blocking (a
// FIFO or a device is refused, not waited on). A component that does not
// exist is looked for without regard to case, as GameFiles does on disk.
#include "common/FileDescriptor.h"

#include <string>

namespace talvex::shell {

// The regular file `path` (relative; '/' or '\' between components) for
// reading; invalid when it is missing, is no regular file or leaves the
// folder.
FileDescriptor OpenInsideGameFolder(const std::string& path);
// The folder `path` inside the game's folder; with `createMissing` every
// missing component is made first. Invalid when it cannot be reached.
FileDescriptor OpenFolderInsideGameFolder(const std::string& path, bool createMissing);
// The same two below the open folder `root` instead of the game's folder
// (a save folder the engine chose elsewhere).
FileDescriptor OpenInsideFolder(int root, const std::string& path);
FileDescriptor OpenFolderInsideFolder(int root, const std::string& path, bool createMissing);
// The name in `folder` of the entry called `name`: the exact name when it
// exists (as whatever kind), else the first entry that matches without
// regard to case, else `name`.
std::string EntryNameInFolder(int folder, const std::string& name);

} // namespace talvex::shell
