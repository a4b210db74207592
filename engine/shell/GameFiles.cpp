/*
 * Finds and opens a game's files, asking the package first when one is in use and the disk after
 * that. The engine's own paths go through ResolveDiskPath and plain stat and fopen. Script paths
 * must first pass StaysInside, a check on the text alone, and are then opened by
 * OpenInsideGameFolder, which also deals with links. A missing file comes back as a null FilePtr,
 * a size of 0 or an empty stamp.
 */
#include "shell/GameFiles.h"

#include "platform/FolderEntries.h"
#include "shell/GameFolder.h"

#include <cctype>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace talvex::shell {

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Empty parts are kept, so "a//b" gives "a", "" and "b", and a leading slash gives an empty first
// part. Callers have to skip them.
std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// The entry of `directory` whose name equals `name` without regard to case.
bool FindNoCase(const std::string& directory, const std::string& name, std::string& found) {
    std::vector<std::string> entries;
    if (!platform::ListFolderEntries(directory, entries))
        return false;
    // Every folder holds these two, though the listing leaves them out.
    if (name == "." || name == "..") {
        found = name;
        return true;
    }
    // When several entries differ only in case, the first in listing order wins.
    for (const std::string& entry : entries) {
        if (CompareNoCase(entry, name) == 0) {
            found = entry;
            return true;
        }
    }
    return false;
}

} // namespace

bool GameFiles::StaysInside(const std::string& path) {
    if (path.empty())
        return true;
    if (path[0] == '/' || path[0] == '\\')
        return false;
    int depth = 0;
    // The depth is tested at each step, not at the end: "../a" would finish at 0 but is refused at
    // -1. "a/../../b" runs 1, 0, -1 and is refused too.
    for (const std::string& part : SplitComponents(path)) {
        if (part == "..") {
            if (--depth < 0)
                return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
    }
    return true;
}

std::string GameFiles::ResolveDiskPath(const std::string& path) {
    std::string slashed = path;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    if (slashed.empty() || Exists(slashed))
        return slashed;

    // One component at a time: the exact name when it exists, else the
    // first entry that matches without regard to case.
    std::string resolved = slashed[0] == '/' ? "/" : "";
    // With maps/town.rmp on disk, "Maps\TOWN.rmp" first resolves "Maps" against "." to "maps",
    // then "TOWN.rmp" inside it, giving "maps/town.rmp".
    for (const std::string& part : SplitComponents(slashed)) {
        if (part.empty())
            continue;
        std::string prefix = resolved.empty() || resolved.back() == '/' ? resolved : resolved + '/';
        std::string candidate = prefix + part;
        if (part != "." && part != ".." && !Exists(candidate)) {
            std::string found;
            // One component without a match gives up the whole walk. The caller gets the full name
            // back, not a half-resolved one, and its own stat then reports the file missing.
            if (!FindNoCase(resolved.empty() ? "." : resolved, part, found))
                return slashed;
            candidate = prefix + found;
        }
        resolved = candidate;
    }
    return resolved;
}

bool GameFiles::OpenPackage(const std::string& path) {
    // Found inside the game's folder like every game file: a link only
    // while it stays inside.
    packageInUse_ = package_.Open(OpenInsideGameFolder(path));
    return packageInUse_;
}

FilePtr GameFiles::OpenGameFile(const std::string& path) const {
    if (packageInUse_) {
        if (FilePtr member = package_.OpenMember(path))
            return member;
    }
    std::string diskPath = ResolveDiskPath(path);
    struct stat info;
    // Directories are refused here because fopen can succeed on one when reading.
    if (diskPath.empty() || stat(diskPath.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return nullptr;
    return FilePtr(std::fopen(diskPath.c_str(), "rb"));
}

uint32_t GameFiles::GameFileSize(const std::string& path) const {
    // A member of size 0 still counts as found.
    if (packageInUse_ && package_.Contains(path))
        return package_.MemberSize(path);
    std::string diskPath = ResolveDiskPath(path);
    struct stat info;
    if (diskPath.empty() || stat(diskPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return static_cast<uint32_t>(info.st_size);
}

std::string GameFiles::FileStamp(const std::string& path) const {
    // The empty stamp for a package member matches OpenScriptFile, which would serve the member
    // and not a disk file of the same name.
    if (!StaysInside(path) || (packageInUse_ && package_.Contains(path)))
        return "";
    struct stat info;
    if (stat(ResolveDiskPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return "";
    // The inode number tells apart a file replaced by another of equal size and time.
    return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
           std::to_string(info.st_size) + " " + std::to_string(info.st_ino);
}

FilePtr GameFiles::OpenScriptFile(const std::string& path) const {
    if (!StaysInside(path))
        return nullptr;
    if (packageInUse_) {
        if (FilePtr member = package_.OpenMember(path))
            return member;
    }
    FileDescriptor file = OpenInsideGameFolder(path);
    if (!file.Valid())
        return nullptr;
    // fdopen takes over the descriptor only when it succeeds. Release then keeps FileDescriptor
    // from closing it a second time; on failure FileDescriptor still closes it.
    FilePtr stream(fdopen(file.Get(), "rb"));
    if (stream)
        file.Release();
    return stream;
}

uint32_t GameFiles::ScriptFileSize(const std::string& path) const {
    if (!StaysInside(path))
        return 0;
    if (packageInUse_ && package_.Contains(path))
        return package_.MemberSize(path);
    FileDescriptor file = OpenInsideGameFolder(path);
    struct stat info;
    // The size is read from the opened descriptor, so it belongs to the very file the folder walk
    // reached.
    if (!file.Valid() || fstat(file.Get(), &info) != 0)
        return 0;
    return static_cast<uint32_t>(info.st_size);
}

} // namespace talvex::shell
