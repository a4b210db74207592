#pragma once
// Access to one game's files: from its package when it has one and the
// package holds the name, otherwise from disk relative to the current
// directory. The Game owns one; the Launcher owns one without a package for
// the system files.
//
// Disk lookups take a backslash as '/', and when the exact name does not
// exist they look for each path component without regard to case, so games
// made on case-blind file systems keep working. Package lookups compare the
// name as given, without regard to case.
//
// Two ways in:
//  - OpenGameFile / GameFileSize: for the engine's own paths (game.inf, the
//    absolute system resource paths). Any path is accepted.
//  - OpenScriptFile / ScriptFileSize: for every name that comes from a game
//    (script natives, Link, names stored in maps and other game data). A
//    path that is absolute, or whose ".." components climb out of the game
//    directory, opens nothing and has size 0, as a missing file would. On
//    disk the name is opened inside the game's folder (the current
//    directory) by GameFolder.h: no symbolic link may lead out of it, and
//    only regular files open.
// A member stream covers exactly the member; its positions count from the
// member's first byte and it ends at the member's end.
#include "common/CompareNoCase.h"
#include "common/FileHandle.h"
#include "script/ScriptFiles.h"
#include "shell/Package.h"

#include <cstdint>
#include <string>

namespace talvex::shell {

class GameFiles : public script::ScriptFiles {
public:
    // Reads the package directory; in use from then on when it succeeds.
    bool OpenPackage(const std::string& path);
    bool HasPackage() const { return packageInUse_; }

    FilePtr OpenGameFile(const std::string& path) const;
    uint32_t GameFileSize(const std::string& path) const;

    FilePtr OpenScriptFile(const std::string& path) const override;
    uint32_t ScriptFileSize(const std::string& path) const override;

    // True when `path` is relative and never climbs above the folder it is
    // relative to ("a/../b" stays inside, "a/../../b" does not). Backslashes
    // count as separators.
    static bool StaysInside(const std::string& path);

    // The disk path that a game's name stands for: backslashes made '/', and
    // the existing file found without regard to case when the exact name
    // does not exist. The name with slashes when nothing matches.
    static std::string ResolveDiskPath(const std::string& path);

    // Changes whenever the disk file a game's name stands for changes (time,
    // size, file); empty for a name the package holds, a name leaving the
    // game, or no file.
    std::string FileStamp(const std::string& path) const override;

private:
    bool packageInUse_ = false;
    Package package_;
};

} // namespace talvex::shell
