#include "startup/RunEngine.h"

#include "audio/Audio.h"
#include "graphics/Screenshot.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "map/RandomWalks.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/Termination.h"
#include "platform/Window.h"
#include "script/EngineServices.h"
#include "script/ScriptHost.h"
#include "script/ScriptSettings.h"
#include "shell/Launcher.h"
#include "startup/CommandLine.h"
#include "startup/EngineConfig.h"
#include "startup/EnginePaths.h"
#include "startup/Messages.h"
#include "startup/Subsystems.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace talvex::startup {

namespace {

const char* const Title = "Talvex";

// A windowed driver without a display would run unseen for ever.
const char* const NoDisplay =
    "no display: the windowed video driver needs one (DISPLAY is not set or cannot be "
    "opened); to run without a display, set Driver=headless.so in [Video] of engine.ini";
const char* const AudioFailure = "Error: Could not initialize audio subsystem";

// Audio opens on a thread of its own, so that a failure to open even the
// silent output is learnt at the first audio call that needs it, which may
// come after the launcher started. The engine then ends as start-up ends on
// that failure: what started is released, the message is shown and the exit
// code is 0; a running game's written files are saved first.
void EndWithAudioFailure() {
    if (script::EngineServices* game = script::RunningGameServices())
        game->SaveWrittenFiles();
    ReleaseSubsystems();
    platform::ShowMessageBox(Title, AudioFailure);
    std::fflush(nullptr);
    std::_Exit(0);
}

// Reads engine.ini; when it names no driver, runs config.exe once and reads
// it again. False (after telling the player) when there is still none.
bool ReadConfiguration(settings::EngineConfig& config, const settings::EnginePaths& paths) {
    settings::ReadEngineConfig(config, settings::ConfigFileToRead(paths));
    if (!config.driver.empty())
        return true;
    platform::ShowMessageBox(Title,
                             "Talvex configuration not found.\nTalvex will now run config.exe");
    if (!platform::RunProgramAndWait(paths.configProgram)) {
        platform::ShowMessageBox(Title, "Could not run config.exe");
        return false;
    }
    settings::ReadEngineConfig(config, settings::ConfigFileToRead(paths));
    if (config.driver.empty()) {
        platform::ShowMessageBox(Title, "Could not load configuration");
        return false;
    }
    return true;
}

// An installed engine works in its shared data folder, as a run tree's
// engine works in the run tree (its own folder when started from elsewhere),
// and keeps the player's games folder ready.
void EnterInstalledLayout(const settings::EnginePaths& paths) {
    if (!paths.dataDirectory.empty() && chdir(paths.dataDirectory.c_str()) != 0)
        std::fprintf(stderr, "cannot enter %s\n", paths.dataDirectory.c_str());
    if (paths.installed && !paths.gameFolders.empty())
        platform::CreateFolders(paths.gameFolders.front());
}

// Creates the window and starts video, audio and input in that order; on a
// failure releases what started, in reverse, names the failure and gives
// the exit code.
bool StartSubsystems(const settings::EngineConfig& config, const char*& failure, int& exitCode) {
    exitCode = 0;
    if (!platform::InitWindowSystem()) {
        failure = "Error: Could not register the window class";
        return false;
    }
    SetMainWindow(platform::CreateMainWindow());
    if (!MainWindow()) {
        failure = "Error: Could not create the window";
        return false;
    }
    if (!graphics::LoadVideoDriver(MainWindow(), config)) {
        DestroyMainWindow();
        failure = "Error: Could not initialize video subsystem";
        return false;
    }
    if (graphics::VideoDriverNeedsDisplay() && !platform::HasDisplay()) {
        graphics::UnloadVideoDriver();
        DestroyMainWindow();
        failure = NoDisplay;
        exitCode = 1;
        return false;
    }
    if (!audio::InitAudio(MainWindow(), config, EndWithAudioFailure)) {
        graphics::UnloadVideoDriver();
        DestroyMainWindow();
        failure = AudioFailure;
        return false;
    }
    MarkAudioStarted();
    if (!input::InitInput(MainWindow(), config)) {
        ReleaseSubsystems();
        failure = "Error: Could not initialize input subsystem";
        return false;
    }
    MarkInputStarted();
    return true;
}

} // namespace

int RunEngine(int argc, char** argv, const std::string& calledAs) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Talvex %s\n", TALVEX_VERSION);
        return 0;
    }
    // The configuration lives beside the program, whatever the current
    // directory (or, installed, in the player's configuration folder).
    const std::string programDirectory = platform::ProgramDirectory();
    settings::EnginePaths paths = settings::FindEnginePaths(programDirectory);
    // A run tree's engine started from a folder that is no run tree
    // (build/dist/engine from the source tree) works in its own folder.
    if (!paths.installed && !platform::IsFolder("system"))
        paths.dataDirectory = programDirectory;
    if (AsksForHelp(argc, argv)) {
        std::error_code error;
        std::string here = std::filesystem::current_path(error).string();
        std::fputs(
            EngineUsage(paths, paths.dataDirectory.empty() ? here : paths.dataDirectory, calledAs)
                .c_str(),
            stdout);
        return 0;
    }

    // The virtual clock's calendar starts at 0 seconds too, so random walks
    // repeat from run to run (and in the web build). The map engine's walks
    // draw from their own copy of the C library's generator, seeded alike.
    const unsigned seed =
        platform::IsVirtualClock() ? 0u : static_cast<unsigned>(std::time(nullptr));
    std::srand(seed);
    map::RandomWalks().Seed(seed);
    InstallEngineMessageHandler();

    // A termination signal now ends the engine as closing the window does.
    platform::WatchTerminationSignals();

    EnterInstalledLayout(paths);
    settings::EngineConfig config;
    if (!ReadConfiguration(config, paths))
        return 0;
    script::SetScriptHeapLimit(script::HeapLimitBytes(config.heapLimit));
    config.driverDirectory = paths.driverDirectory;
    graphics::ConfigureScreenshots(config.screenshotKey, paths.screenshotDirectory);

    const char* failure = nullptr;
    int exitCode = 0;
    if (!StartSubsystems(config, failure, exitCode)) {
        platform::ShowMessageBox(Title, failure);
        return exitCode;
    }

    platform::DispatchPendingMessages();
    const int status =
        shell::RunLauncher(argc, argv, paths.gameFolders, paths.saveRoot, config.developmentMode);
    platform::DispatchPendingMessages();

    ReleaseSubsystems();
    return status;
}

} // namespace talvex::startup
