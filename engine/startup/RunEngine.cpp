#include "startup/RunEngine.h"

#include "audio/Audio.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "startup/CommandLine.h"
#include "startup/EngineConfig.h"
#include "startup/Launch.h"
#include "startup/Messages.h"
#include "startup/Subsystems.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

const char* const Title = "Talvex";

// A windowed driver without a display would run unseen for ever.
const char* const NoDisplay =
    "no display: the windowed video driver needs one (DISPLAY is not set or cannot be "
    "opened); to run without a display, set Driver=headless.so in [Video] of engine.ini";

// Reads engine.ini; when it names no driver, runs config.exe once and reads
// it again. False (after telling the player) when there is still none.
bool ReadConfiguration(EngineConfig& config, const std::string& path) {
    ReadEngineConfig(config, path);
    if (!config.driver.empty())
        return true;
    ShowMessageBox(Title, "Talvex configuration not found.\nTalvex will now run config.exe");
    if (!RunProgramAndWait("config.exe")) {
        ShowMessageBox(Title, "Could not run config.exe");
        return false;
    }
    ReadEngineConfig(config, path);
    if (config.driver.empty()) {
        ShowMessageBox(Title, "Could not load configuration");
        return false;
    }
    return true;
}

// Creates the window and starts video, audio and input in that order; on a
// failure releases what started, in reverse, names the failure and gives
// the exit code.
bool StartSubsystems(const EngineConfig& config, const char*& failure, int& exitCode) {
    exitCode = 0;
    if (!InitWindowSystem()) {
        failure = "Error: Could not register the window class";
        return false;
    }
    SetMainWindow(CreateMainWindow());
    if (!MainWindow()) {
        failure = "Error: Could not create the window";
        return false;
    }
    if (!LoadVideoDriver(MainWindow(), config)) {
        DestroyMainWindow();
        failure = "Error: Could not initialize video subsystem";
        return false;
    }
    if (VideoDriverNeedsDisplay() && !HasDisplay()) {
        UnloadVideoDriver();
        DestroyMainWindow();
        failure = NoDisplay;
        exitCode = 1;
        return false;
    }
    if (!InitAudio(MainWindow(), config)) {
        UnloadVideoDriver();
        DestroyMainWindow();
        failure = "Error: Could not initialize audio subsystem";
        return false;
    }
    MarkAudioStarted();
    if (!InitInput(MainWindow(), config)) {
        ReleaseSubsystems();
        failure = "Error: Could not initialize input subsystem";
        return false;
    }
    MarkInputStarted();
    return true;
}

} // namespace

int RunEngine(int argc, char** argv) {
    // The configuration lives beside the program, whatever the current directory.
    const std::string iniPath = ProgramDirectory() + "/engine.ini";
    if (AsksForHelp(argc, argv)) {
        std::error_code error;
        std::filesystem::path here = std::filesystem::current_path(error);
        std::fputs(EngineUsage(iniPath, (here / "system" / "video").string() + "/").c_str(),
                   stdout);
        return 0;
    }

    std::srand(static_cast<unsigned>(std::time(nullptr)));

    EngineConfig config;
    if (!ReadConfiguration(config, iniPath))
        return 0;

    const char* failure = nullptr;
    int exitCode = 0;
    if (!StartSubsystems(config, failure, exitCode)) {
        ShowMessageBox(Title, failure);
        return exitCode;
    }

    DispatchPendingMessages();
    RunLauncher(argc, argv);
    DispatchPendingMessages();

    ReleaseSubsystems();
    return 0;
}
