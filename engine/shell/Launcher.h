#pragma once
// What the engine does between start-up and shutdown: reads the system
// resources named in system/system.ini, then runs the game named after
// -game, or lets the player pick games and runs each one.
#include "shell/GameFiles.h"
#include "shell/MenuResources.h"
#include "shell/SystemPaths.h"

#include <string>

class Launcher {
public:
    // Reads system/system.ini and makes the full system paths. Games run in
    // development mode when `developmentMode` is set.
    explicit Launcher(bool developmentMode = false);
    void Run(int argc, char** argv);
    // Runs the game in `directory` (relative to games/), then empties the
    // key queue.
    void RunGame(const std::string& directory);

    const SystemPaths& Paths() const { return paths_; }
    const std::string& IntroImageName() const { return introImage_; }
    const std::string& IntroSoundName() const { return introSound_; }
    GameFiles& Files() { return files_; }
    // Loaded for one selection pass only.
    MenuResources& SystemResources() { return systemResources_; }

private:
    GameFiles files_; // never opens a package
    SystemPaths paths_;
    std::string introImage_;
    std::string introSound_;
    MenuResources systemResources_;
    bool developmentMode_ = false;
};

// The name that follows the first "-game" among argv[0] to argv[argc - 2].
bool FindGameArgument(int argc, char** argv, std::string& directory);
// Whether "-dev" is among argv[1] to argv[argc - 1] (and not the name
// after -game).
bool HasDevelopmentArgument(int argc, char** argv);
