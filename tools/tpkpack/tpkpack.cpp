// tpkpack: packs a game directory into its .tpk package, lists a package's
// directory, or unpacks one.
#include "common/FileDescriptor.h"
#include "common/FileHandle.h"
#include "common/OutputFile.h"
#include "common/PackageWriter.h"
#include "tools/common/CommandLine.h"
#include "tools/common/ToolMain.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace talvex::tools {

namespace fs = std::filesystem;

namespace {

// Offers three jobs on one package format, chosen by Run from the options: Pack gathers files and
// writes a package, List prints its directory, and Extract writes its members to disk. List and
// Extract share OpenPackage, which reads the directory and leaves the file open. Pack collects and
// sorts the full member list before it creates any output. Extract checks every member name before
// it writes the first file, then goes through the members one at a time.
const char* const Tool = "tpkpack";

void PrintHelp() {
    // Printed as a printf format, so any percent sign added here must be doubled.
    std::printf(
        "Usage: tpkpack [options] GAMEDIR [PACKAGE]\n"
        "       tpkpack --list PACKAGE\n"
        "       tpkpack --extract DIR PACKAGE\n"
        "\n"
        "Packs every file below GAMEDIR into PACKAGE, each named by its path relative to\n"
        "GAMEDIR with '/' separators (images/hero.png). PACKAGE defaults to\n"
        "GAMEDIR/<name of GAMEDIR>.tpk. game.inf and everything below save/ are left out\n"
        "unless included again; the package itself is never packed.\n"
        "\n"
        "Options:\n"
        "  --include PATTERN  pack the files that PATTERN matches even if left out by default\n"
        "  --exclude PATTERN  leave out the files that PATTERN matches (wins over --include)\n"
        "  --list             show the package's members: size and name\n"
        "  --extract DIR      write every member below DIR\n"
        "  --help             show this text\n"
        "\n"
        "Patterns are shell wildcards on the game-relative name, compared without regard to\n"
        "case; a pattern that matches a directory (save, maps/old*) matches all below it.\n");
}

// A star also matches across '/', because FNM_PATHNAME is not set: "*.png" matches
// images/hero.png.
bool Matches(const std::string& pattern, const std::string& name) {
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
        return true;
    // Tries each folder above the file, from the top down. For maps/old1/a.map these are "maps"
    // and "maps/old1", so the pattern "maps/old*" takes in everything below such a folder.
    for (size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1))
        if (fnmatch(pattern.c_str(), name.substr(0, slash).c_str(), FNM_CASEFOLD) == 0)
            return true;
    return false;
}

// An empty list matches nothing, so leaving out --include or --exclude has no effect on the choice
// of files.
bool MatchesAny(const std::vector<std::string>& patterns, const std::string& name) {
    for (const std::string& pattern : patterns)
        if (Matches(pattern, name))
            return true;
    return false;
}

// The path is made absolute first so that "." still yields a folder name.
std::string DefaultPackagePath(const fs::path& gameDir) {
    fs::path absolute = fs::absolute(gameDir).lexically_normal();
    std::string name = absolute.filename().string();
    // A trailing slash leaves the last component empty, and the name is then one level up: "game/"
    // gives game/game.tpk.
    if (name.empty())
        name = absolute.parent_path().filename().string();
    return (gameDir / (name + ".tpk")).string();
}

// Compares whole components, so /games/ab does not count as inside /games/a. Both paths must be
// canonical already. The root itself is not inside, nor is an empty path, which is what a failed
// canonical call returns.
bool IsInside(const fs::path& path, const fs::path& root) {
    if (path.empty())
        return false;
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end() && pathAt != path.end();
}

// An empty packagePath selects the default name. The return value is the exit status.
int Pack(const std::string& gameDir, std::string packagePath,
         const std::vector<std::string>& includes, const std::vector<std::string>& excludes) {
    std::error_code ec;
    if (!fs::is_directory(gameDir, ec))
        return Fail(Tool, gameDir, "not a directory");
    if (packagePath.empty())
        packagePath = DefaultPackagePath(gameDir);
    // The package usually does not exist yet, and the weak form resolves such a path too. It is
    // needed for the comparison in the loop.
    fs::path packageFull = fs::weakly_canonical(packagePath, ec);

    const fs::path gameRoot = fs::canonical(gameDir, ec);
    const std::vector<std::string> defaultExcludes = {"game.inf", "save"};
    std::vector<PackageMember> members;
    fs::recursive_directory_iterator it(gameDir, ec), end;
    if (ec)
        return Fail(Tool, gameDir, "cannot be read: " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec)
            return Fail(Tool, gameDir, "cannot be read: " + ec.message());
        // This test follows links, so a link to a regular file passes and is examined next.
        // Folders are skipped as entries, but the iterator still goes into them.
        if (!it->is_regular_file(ec))
            continue;
        // A link is packed as what it leads to, and only when that is inside
        // the game: a package must not carry files from elsewhere.
        if (it->is_symlink(ec) && !IsInside(fs::canonical(it->path(), ec), gameRoot)) {
            std::fprintf(stderr, "%s: %s: links outside %s, left out\n", Tool,
                         it->path().string().c_str(), gameDir.c_str());
            continue;
        }
        // Resolved paths are compared, so a package from an earlier run is recognised even when
        // the command line spells its path differently.
        if (fs::weakly_canonical(it->path(), ec) == packageFull)
            continue;
        std::string name = it->path().lexically_relative(gameDir).generic_string();
        // Includes only undo the default exclusions; they do not narrow the choice. With --include
        // save, save/a.dat is packed, and adding --exclude "*.dat" leaves it out again.
        bool packed = !MatchesAny(defaultExcludes, name) || MatchesAny(includes, name);
        if (!packed || MatchesAny(excludes, name))
            continue;
        PackageMember member;
        member.name = name;
        member.sourcePath = it->path().string();
        // The size is taken now and travels with the member, while the contents are read later
        // from sourcePath.
        member.size = it->file_size(ec);
        if (ec)
            return Fail(Tool, member.sourcePath, "cannot be read: " + ec.message());
        members.push_back(std::move(member));
    }
    // The file system gives entries in no fixed order. Sorting by name makes the member order
    // depend on the names alone.
    std::sort(members.begin(), members.end(),
              [](const PackageMember& a, const PackageMember& b) { return a.name < b.name; });

    // Opened only after the scan is finished, so a scan that reports an error leaves the package
    // path untouched.
    OutputFile out;
    if (!out.Open(packagePath))
        return Fail(Tool, packagePath, "cannot be created");
    if (Result<void> written = WritePackage(out.Stream(), members); !written)
        return Fail(Tool, packagePath, written.Error());
    // Success is reported only once Commit has succeeded.
    if (!out.Commit())
        return Fail(Tool, packagePath,
                    std::string("could not be written: ") + std::strerror(out.Error()));
    return 0;
}

// On success, file stays open for reading member contents and members is filled. On failure, the
// message has been printed and status holds the exit code; status is not set otherwise.
bool OpenPackage(const std::string& path, FilePtr& file, std::vector<PackageMember>& members,
                 int& status) {
    std::error_code ec;
    uint64_t size = fs::file_size(path, ec);
    // A size that could not be read leaves the pointer null, so both causes end in the same
    // message.
    file.reset(ec ? nullptr : std::fopen(path.c_str(), "rb"));
    if (!file) {
        status = Fail(Tool, path, "cannot be opened");
        return false;
    }
    Result<std::vector<PackageMember>> directory = ReadPackageDirectory(file.get(), size);
    if (!directory) {
        status = Fail(Tool, path, directory.Error());
        return false;
    }
    members = std::move(*directory);
    return true;
}

int List(const std::string& packagePath) {
    FilePtr file;
    std::vector<PackageMember> members;
    int status = 0;
    if (!OpenPackage(packagePath, file, members, status))
        return status;
    // The cast matches %llu on platforms where uint64_t is a different type.
    for (const PackageMember& member : members)
        std::printf("%10llu  %s\n", static_cast<unsigned long long>(member.size),
                    member.name.c_str());
    return 0;
}

// A member name may only name a file below the target directory.
bool SafeName(const std::string& name) {
    // An absolute name would replace the target directory when the two paths are joined.
    if (name.empty() || name[0] == '/')
        return false;
    size_t start = 0;
    while (true) {
        size_t slash = name.find('/', start);
        std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty part comes from a doubled or trailing slash, as in "a//b" or "a/". Only the
        // exact parts "." and ".." are refused; a name such as "..a" passes.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// The folder a member goes to below `targetDir`, made where missing. No
// component may be a link that already exists there (it could lead
// anywhere); `link` then names it. The file itself replaces whatever is at
// its name, a link included, without writing through it.
FileDescriptor OpenMemberFolder(const std::string& targetDir, const std::string& member,
                                std::string& link) {
    // The target directory itself may be a link, since the user named it. The rule against links
    // starts with the components below it.
    FileDescriptor folder(open(targetDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string reached = targetDir;
    size_t start = 0;
    // Only the parts followed by a slash are folders. For images/ui/a.png the loop opens "images"
    // and "ui" and leaves the file name to the caller.
    for (size_t slash = member.find('/'); folder.Valid() && slash != std::string::npos;
         slash = member.find('/', start)) {
        std::string part = member.substr(start, slash - start);
        start = slash + 1;
        reached += "/" + part;
        // The result is not looked at: the folder may exist already, and a real failure shows when
        // the folder is opened below.
        mkdirat(folder.Get(), part.c_str(), 0777);
        struct stat info;
        // This look without following exists to name the link in the error message; the open below
        // refuses links by itself.
        if (fstatat(folder.Get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(info.st_mode)) {
            link = reached;
            return FileDescriptor();
        }
        // Opened relative to the folder reached so far, so earlier components are not looked up
        // again. The old descriptor must stay open until openat has returned, and it does, as the
        // assignment comes last. A failure ends the loop.
        folder = FileDescriptor(
            openat(folder.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    // An invalid descriptor with an empty link means the folder could not be made or opened.
    return folder;
}

// Stops at the first failure and returns its status. Members written before that point stay on
// disk.
int Extract(const std::string& targetDir, const std::string& packagePath) {
    FilePtr file;
    std::vector<PackageMember> members;
    int status = 0;
    if (!OpenPackage(packagePath, file, members, status))
        return status;
    // A separate pass, so that one bad name stops the run before the target directory is even
    // created.
    for (const PackageMember& member : members)
        if (!SafeName(member.name))
            return Fail(Tool, packagePath,
                        "member name '" + member.name + "' does not name a file below " +
                            targetDir);
    std::error_code ec;
    // An error here is not reported at once; it surfaces when OpenMemberFolder cannot open the
    // directory.
    fs::create_directories(targetDir, ec);
    std::vector<char> buffer(1 << 16);
    for (const PackageMember& member : members) {
        fs::path target = fs::path(targetDir) / member.name;
        std::string link;
        FileDescriptor folder = OpenMemberFolder(targetDir, member.name, link);
        // Has to come before the validity test below, because a link also gives an invalid folder
        // and would otherwise get the less exact message.
        if (!link.empty())
            return Fail(Tool, target.string(), "would be written through the link " + link);
        size_t slash = member.name.find_last_of('/');
        std::string fileName =
            slash == std::string::npos ? member.name : member.name.substr(slash + 1);
        OutputFile out;
        // The file is opened by its bare name inside the folder descriptor. The full path in
        // target serves only for messages.
        if (!folder.Valid() || !out.Open(folder.Get(), fileName))
            return Fail(Tool, target.string(), "cannot be created");
        // Each member is found by its own offset, so the order of the directory need not match the
        // order of the data.
        if (std::fseek(file.get(), static_cast<long>(member.offset), SEEK_SET) != 0)
            return Fail(Tool, packagePath, "cannot read member '" + member.name + "'");
        uint64_t left = member.size;
        // Copies in pieces of at most 65536 bytes: a member of 150000 bytes takes 65536, 65536 and
        // 18928. An empty member skips the loop and is still committed as an empty file.
        while (left > 0) {
            size_t chunk = left < buffer.size() ? static_cast<size_t>(left) : buffer.size();
            // Fewer bytes than asked for is an error, so a package that ends too early does not
            // pass as complete.
            if (std::fread(buffer.data(), 1, chunk, file.get()) != chunk)
                return Fail(Tool, packagePath, "cannot read member '" + member.name + "'");
            if (!out.Write(buffer.data(), chunk))
                return Fail(Tool, target.string(),
                            std::string("could not be written: ") + std::strerror(out.Error()));
            left -= chunk;
        }
        if (!out.Commit())
            return Fail(Tool, target.string(),
                        std::string("could not be written: ") + std::strerror(out.Error()));
    }
    return 0;
}

} // namespace

int Run(int argc, char** argv) {
    std::vector<std::string> includes, excludes, plain;
    bool list = false;
    std::string extractDir;
    bool extract = false;
    CommandLine line(Tool, PrintHelp);
    // The loop registers both pattern options with one handler. The pointer is captured by value
    // because the loop variable is gone by the time the handler runs.
    for (auto* patterns : {&includes, &excludes}) {
        std::string name = patterns == &includes ? "--include" : "--exclude";
        line.Option(name, name + " needs a pattern", [patterns](const std::string& value) {
            patterns->push_back(value);
            return true;
        });
    }
    line.Flag("--list", [&] { list = true; });
    line.Option("--extract", "--extract needs a directory", [&](const std::string& value) {
        extractDir = value;
        // The assignment is intended: it records that the option was given and returns true to
        // accept the value.
        return extract = true;
    });
    if (std::optional<int> end = line.Parse(argc, argv, plain))
        return *end;
    if (list && extract)
        return UsageError(Tool, "--list and --extract do not go together");
    if (list || extract) {
        if (plain.size() != 1)
            return UsageError(Tool, "give exactly one package");
        // Both jobs take the single plain argument as the package; the directory to extract to
        // comes from the option.
        return list ? List(plain[0]) : Extract(extractDir, plain[0]);
    }
    if (plain.empty() || plain.size() > 2)
        return UsageError(Tool, "give a game directory and optionally the package");
    // A missing second argument is passed as an empty string, which makes Pack choose the default
    // path.
    return Pack(plain[0], plain.size() > 1 ? plain[1] : std::string(), includes, excludes);
}

} // namespace talvex::tools
