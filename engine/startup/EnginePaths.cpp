/*
 * Decides which of two folder layouts the program runs in and fills an EnginePaths for it.
 * FindEnginePaths probes for system.ini, first beside the program and then below the parent
 * folder's share/talvex, and hands over to RunTreePaths or InstalledPaths. The environment comes
 * in as a function, so a caller can supply its own variables in place of the process's. Nothing is
 * created or entered here; start-up does that with the result.
 */
#include "startup/EnginePaths.h"

#include "platform/Folders.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace talvex::settings {

namespace {

// stat follows symbolic links, so a link to a regular file counts; a folder or a missing path does
// not.
bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Works on the text alone: "/opt/talvex/bin" gives "/opt/talvex", "/bin" gives "/", and "bin"
// gives "bin/..". The path must not end in a slash, or only that slash is removed.
std::string ParentOf(const std::string& directory) {
    size_t slash = directory.find_last_of('/');
    if (slash == std::string::npos)
        return directory + "/..";
    return slash == 0 ? "/" : directory.substr(0, slash);
}

// An XDG base folder: the variable when it holds an absolute path (others
// are to be ignored), else the fallback below $HOME; empty without either.
std::string BaseFolder(const EnvironmentLookup& environment, const char* variable,
                       const char* belowHome) {
    const char* value = environment(variable);
    // A variable that is set but empty fails the slash test as well and falls through to HOME.
    if (value && value[0] == '/')
        return value;
    const char* home = environment("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/" + belowHome;
    return std::string();
}

// Extra game folders of a run tree: one a line, relative ones from the
// program's folder; blank lines and lines starting with # are skipped.
void AddListedGameFolders(const std::string& programDirectory, std::vector<std::string>& folders) {
    // Without the file the stream starts out failed, the loop never runs and no folder is added.
    std::ifstream list(programDirectory + "/system/game-folders.txt");
    std::string line;
    while (std::getline(list, line)) {
        // getline removes only the line feed, so a file with CR LF line ends would otherwise leave
        // a carriage return in the folder name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        folders.push_back(line[0] == '/' ? line : programDirectory + "/" + line);
    }
}

// The driver and games folders stay relative to the current directory, while settings and
// screenshots are tied to the program's folder. With dataDirectory empty, start-up does not change
// directory.
EnginePaths RunTreePaths(const std::string& programDirectory) {
    EnginePaths paths;
    paths.configFile = programDirectory + "/engine.ini";
    paths.configProgram = "config.exe";
    paths.driverDirectory = "system/video";
    paths.gameFolders.push_back("games");
    AddListedGameFolders(programDirectory, paths.gameFolders);
    paths.screenshotDirectory = programDirectory + "/screenshots";
    return paths;
}

EnginePaths InstalledPaths(const std::string& programDirectory, const std::string& prefix,
                           const EnvironmentLookup& environment) {
    EnginePaths paths;
    paths.installed = true;
    const std::string shared = prefix + "/share/talvex";
    const std::string configHome = BaseFolder(environment, "XDG_CONFIG_HOME", ".config");
    const std::string dataHome = BaseFolder(environment, "XDG_DATA_HOME", ".local/share");
    paths.defaultConfigFile = shared + "/engine.ini";
    paths.configFile =
        configHome.empty() ? paths.defaultConfigFile : configHome + "/talvex/engine.ini";
    paths.configProgram = programDirectory + "/talvex-config";
    paths.dataDirectory = shared;
    paths.driverDirectory = prefix + "/lib/talvex/video";
    // The player's games folder goes in before the shared one, so it wins the search and is the
    // front entry that start-up creates. Without a data folder, saveRoot and screenshotDirectory
    // stay empty.
    if (!dataHome.empty()) {
        paths.gameFolders.push_back(dataHome + "/talvex/games");
        paths.saveRoot = dataHome + "/talvex/saves";
        paths.screenshotDirectory = dataHome + "/talvex/screenshots";
    }
    paths.gameFolders.push_back(shared + "/games");
    return paths;
}

} // namespace

EnginePaths FindEnginePaths(const std::string& programDirectory,
                            const EnvironmentLookup& environment) {
    const std::string prefix = ParentOf(programDirectory);
    // A system.ini beside the program wins even if a shared one exists too; when neither is found,
    // the run tree is the answer.
    if (!IsFile(programDirectory + "/system/system.ini") &&
        IsFile(prefix + "/share/talvex/system/system.ini"))
        return InstalledPaths(programDirectory, prefix, environment);
    return RunTreePaths(programDirectory);
}

EnginePaths FindEnginePaths(const std::string& programDirectory) {
    return FindEnginePaths(programDirectory, [](const char* name) { return std::getenv(name); });
}

std::string ConfigFileToRead(const EnginePaths& paths) {
    if (paths.defaultConfigFile.empty() || IsFile(paths.configFile))
        return paths.configFile;
    return paths.defaultConfigFile;
}

} // namespace talvex::settings
