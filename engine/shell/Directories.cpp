/*
 * Moves the process between directories with a stack of saved paths, and lists the subdirectories
 * of the current one. The stack and the current directory are shared by the whole process, so
 * relative names, full paths and listings depend on what was entered before. A listing is
 * collected at once and then walked by its own cursor.
 */
#include "shell/Directories.h"

#include "platform/FolderEntries.h"

#include <cerrno>
#include <fnmatch.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace talvex::shell {

namespace {

// The saved directories, innermost last.
std::vector<std::string>& DirectoryStack() {
    static std::vector<std::string> stack;
    return stack;
}

std::string CurrentDirectory() {
    std::vector<char> buffer(512);
    // Doubles the buffer while the path does not fit; any other error, or a failure with more than
    // 1 MiB, gives an empty string.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

} // namespace

bool EnterDirectory(const std::string& name) {
    // Saved even if the change then fails, so a failed EnterDirectory needs its LeaveDirectory
    // too.
    DirectoryStack().push_back(CurrentDirectory());
    return chdir(name.c_str()) == 0;
}

bool LeaveDirectory() {
    auto& stack = DirectoryStack();
    if (stack.empty())
        return false;
    std::string previous = std::move(stack.back());
    stack.pop_back();
    // An empty entry means the directory could not be read when saved; it is dropped without a
    // change.
    return !previous.empty() && chdir(previous.c_str()) == 0;
}

bool CreateDirectory(const std::string& path) {
    return mkdir(path.c_str(), 0777) == 0;
}

std::string MakeFullPath(const std::string& name) {
    return CurrentDirectory() + "/" + name;
}

std::string GameFolderName(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

DirectoryListing ListDirectories(const std::string& pattern) {
    DirectoryListing listing;
    std::vector<std::string> entries;
    platform::ListFolderEntries(".", entries);
    for (const std::string& entry : entries) {
        const char* name = entry.c_str();
        if (name[0] == '.' || fnmatch(pattern.c_str(), name, 0) != 0)
            continue;
        struct stat info;
        // stat follows symbolic links, so a link to a directory is listed as well.
        if (stat(name, &info) == 0 && S_ISDIR(info.st_mode))
            listing.names.push_back(name);
    }
    return listing;
}

bool ListingAtEnd(const DirectoryListing& listing) {
    return listing.cursor >= listing.names.size();
}

std::string NextListedName(DirectoryListing& listing) {
    if (ListingAtEnd(listing))
        return std::string();
    return listing.names[listing.cursor++];
}

} // namespace talvex::shell
