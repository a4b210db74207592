#pragma once
// Where the engine finds its settings, system files, drivers and games, and
// where it writes what it cannot keep beside them. Two layouts:
//  - a run tree (build/dist, an unpacked bundle): everything beside the
//    program and in the current directory, as the engine always worked;
//    system/game-folders.txt beside the program may name more game folders;
//  - an installed engine (<prefix>/bin/talvex with <prefix>/share/talvex):
//    system files and shared games in share/talvex, drivers in lib/talvex,
//    the player's settings, games, saves and screenshots in the XDG folders.
#include "platform/Folders.h"

#include <functional>
#include <string>
#include <vector>

namespace talvex::settings {

struct EnginePaths {
    bool installed = false;
    std::string configFile;        // the player's engine.ini
    std::string defaultConfigFile; // read while configFile does not exist (installed only)
    std::string configProgram;     // run when the settings name no driver
    std::string dataDirectory;     // entered at start-up when not empty: holds system/
    std::string driverDirectory;   // the video driver plug-ins
    // Searched in this order; the first that holds a game's folder name wins.
    std::vector<std::string> gameFolders;
    // Not empty: a game whose own folder cannot be written saves to
    // <saveRoot>/<game folder name>/.
    std::string saveRoot;
    std::string screenshotDirectory;
};

// Reads an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The layout for a program in `programDirectory`.
EnginePaths FindEnginePaths(const std::string& programDirectory,
                            const EnvironmentLookup& environment);
// The same with the process's environment.
EnginePaths FindEnginePaths(const std::string& programDirectory);

// The settings file to read now: the player's, or the installed default
// while the player has none.
std::string ConfigFileToRead(const EnginePaths& paths);

} // namespace talvex::settings
