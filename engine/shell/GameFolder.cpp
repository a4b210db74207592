/*
 * Turns a relative name into an open descriptor by walking it folder by folder, so that each step
 * is checked against the folder actually open. The four public functions differ just in where Walk
 * starts, whether it ends at a file or a folder, and whether missing folders are made. Walk keeps
 * a stack of open folders and a queue of components still to do; links put their targets back into
 * that queue. EntryNameInFolder picks the spelling on disk before each component is examined.
 */
#include "shell/GameFolder.h"

#include "platform/FolderEntries.h"
#include "shell/GameFiles.h"

#include <deque>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace talvex::shell {

namespace {

// Links followed in one name before it counts as a loop.
constexpr int MaxLinks = 40;

// The added slash flushes the last component. Empty parts and "." are dropped while ".." is kept
// for Walk to judge: "a/./b//.." gives "a", "b", "..".
std::deque<std::string> Components(const std::string& path) {
    std::deque<std::string> parts;
    std::string part;
    for (char c : path + "/") {
        if (c == '/' || c == '\\') {
            if (!part.empty() && part != ".")
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

bool ReadLinkAt(int folder, const std::string& name, std::string& target) {
    std::vector<char> buffer(4096);
    ssize_t length = readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    // readlinkat cuts a long target short without an error, so a completely filled buffer is
    // refused as possibly incomplete. Refusing length 0 lets Walk look at target[0].
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
        return false;
    target.assign(buffer.data(), static_cast<size_t>(length));
    return true;
}

enum class Goal { File, Folder };

// Walks `path` from the folder `root`. The folders entered so far are
// kept open, so ".." goes back to the folder the walk came from, never
// above the first.
FileDescriptor Walk(int root, const std::string& path, Goal goal, bool createMissing) {
    std::vector<FileDescriptor> folders;
    // Opening "." gives the walk its own descriptor for the start, so `root` stays open for the
    // caller and AT_FDCWD works the same way.
    folders.emplace_back(openat(root, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folders.back().Valid())
        return FileDescriptor();
    std::deque<std::string> pending = Components(path);
    if (goal == Goal::File && pending.empty())
        return FileDescriptor();
    int links = 0;
    while (!pending.empty()) {
        std::string name = pending.front();
        pending.pop_front();
        if (name == "..") {
            // Only the starting folder is left on the stack, so this ".." would climb above it.
            if (folders.size() == 1)
                return FileDescriptor();
            folders.pop_back();
            continue;
        }
        const int here = folders.back().Get();
        const bool last = pending.empty();
        name = EntryNameInFolder(here, name);
        struct stat info;
        if (fstatat(here, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // For a file goal the last component is not created, only the folders before it.
            bool makeFolder = createMissing && (goal == Goal::Folder || !last);
            if (!makeFolder || mkdirat(here, name.c_str(), 0777) != 0 ||
                fstatat(here, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                return FileDescriptor();
        }
        if (S_ISLNK(info.st_mode)) {
            std::string target;
            if (++links > MaxLinks || !ReadLinkAt(here, name, target) || target[0] == '/')
                return FileDescriptor();
            std::deque<std::string> parts = Components(target);
            // The target is walked from the folder holding the link, as the stack is unchanged. In
            // "maps/cur/x" with "cur" pointing to "../alt", the queue becomes "..", "alt", "x" and
            // the walk goes back to the start, then into "alt".
            pending.insert(pending.begin(), parts.begin(), parts.end());
            continue;
        }
        if (last && goal == Goal::File) {
            if (!S_ISREG(info.st_mode))
                return FileDescriptor();
            // O_NOFOLLOW and the second look make a swap behind our back harmless.
            FileDescriptor file(
                openat(here, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            struct stat opened;
            if (!file.Valid() || fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode))
                return FileDescriptor();
            // Non-blocking mode was needed only so that opening a FIFO could not hang; readers get
            // an ordinary descriptor.
            fcntl(file.Get(), F_SETFL, fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
            return file;
        }
        if (!S_ISDIR(info.st_mode))
            return FileDescriptor();
        folders.emplace_back(
            openat(here, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folders.back().Valid())
            return FileDescriptor();
    }
    // A name ending in ".." also gets here, as in "a/..".
    if (goal == Goal::File)
        return FileDescriptor(); // a link at the end led to a folder
    // The other folders on the stack close on return. An empty path yields the starting folder
    // itself.
    FileDescriptor found = std::move(folders.back());
    return found;
}

} // namespace

FileDescriptor OpenInsideGameFolder(const std::string& path) {
    return Walk(AT_FDCWD, path, Goal::File, false);
}

FileDescriptor OpenFolderInsideGameFolder(const std::string& path, bool createMissing) {
    return Walk(AT_FDCWD, path, Goal::Folder, createMissing);
}

FileDescriptor OpenInsideFolder(int root, const std::string& path) {
    return Walk(root, path, Goal::File, false);
}

FileDescriptor OpenFolderInsideFolder(int root, const std::string& path, bool createMissing) {
    return Walk(root, path, Goal::Folder, createMissing);
}

std::string EntryNameInFolder(int folder, const std::string& name) {
    struct stat info;
    // The entry itself is examined, not what it links to, so a dangling link still counts as the
    // exact name.
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    std::vector<std::string> entries;
    platform::ListFolderEntriesAt(folder, entries);
    for (const std::string& candidate : entries)
        if (CompareNoCase(candidate, name) == 0)
            return candidate;
    // Returning the name unchanged lets Walk fail on it, or create the folder with the spelling
    // the game used.
    return name;
}

} // namespace talvex::shell
