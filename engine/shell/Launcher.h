#pragma once
// What the engine does between start-up and shutdown: reads the system
// resources named in system/system.ini, then runs the game named after
// -game, or lets the player pick games and runs each one.
#include "graphics/MenuResources.h"
#include "shell/GameFiles.h"
#include "shell/SystemPaths.h"

#include <string>
#include <vector>

namespace talvex::shell {

class Launcher {
public:
    // Reads system/system.ini and makes the full system paths. Games are
    // looked for in `gameFolders` (relative ones from the current directory),
    // the first folder holding a name winning; `saveRoot` is where games whose
    // own folder cannot be written save (empty: nowhere else). Games run in
    // development mode when `developmentMode` is set.
    explicit Launcher(const std::vector<std::string>& gameFolders = {"games"},
                      const std::string& saveRoot = "", bool developmentMode = false);
    // The program's exit status: 1 when -game names a game that no games
    // folder holds, else 0.
    int Run(int argc, char** argv);
    // Runs the game in `directory` (relative to games/), then empties the
    // key queue.
    void RunGame(const std::string& directory);

    const SystemPaths& Paths() const { return paths_; }
    const std::vector<std::string>& GameFolders() const { return gameFolders_; }
    const std::string& IntroImageName() const { return introImage_; }
    const std::string& IntroSoundName() const { return introSound_; }
    GameFiles& Files() { return files_; }
    // Loaded for one selection pass only.
    graphics::MenuResources& SystemResources() { return systemResources_; }

private:
    GameFiles files_; // never opens a package
    SystemPaths paths_;
    std::vector<std::string> gameFolders_; // full paths
    std::string introImage_;
    std::string introSound_;
    graphics::MenuResources systemResources_;
    bool developmentMode_ = false;
};

// The name that follows the first "-game" among argv[0] to argv[argc - 2].
bool FindGameArgument(int argc, char** argv, std::string& directory);
// Whether "-dev" is among argv[1] to argv[argc - 1] (and not the name
// after -game).
bool HasDevelopmentArgument(int argc, char** argv);
// The first of `folders` that holds a folder `name`; the first folder when
// none does (the game then fails to load there, as it always did).
std::string FolderHoldingGame(const std::vector<std::string>& folders, const std::string& name);

// Whether one of `folders` holds a folder `name`.
bool HasGameFolder(const std::vector<std::string>& folders, const std::string& name);

// The hand-over from start-up: runs the launcher with the program's
// arguments and returns the exit status (Launcher::Run) when the player
// leaves it. Games are looked for in
// `gameFolders` and save to `saveRoot` when their own folder cannot be
// written; `developmentMode` comes from engine.ini, and -dev on the command
// line turns it on too.
int RunLauncher(int argc, char** argv, const std::vector<std::string>& gameFolders,
                const std::string& saveRoot, bool developmentMode);

} // namespace talvex::shell
