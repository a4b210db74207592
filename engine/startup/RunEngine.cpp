#include "startup/RunEngine.h"

#include "audio/Audio.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "startup/EngineConfig.h"
#include "startup/Launch.h"
#include "startup/Messages.h"
#include "startup/Subsystems.h"

#include <cstdlib>
#include <ctime>

namespace {

const char* const Title = "Talvex";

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
// failure releases what started, in reverse, and names the failure.
bool StartSubsystems(const EngineConfig& config, const char*& failure) {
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
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // The configuration lives beside the program, whatever the current directory.
    EngineConfig config;
    if (!ReadConfiguration(config, ProgramDirectory() + "/engine.ini"))
        return 0;

    const char* failure = nullptr;
    if (!StartSubsystems(config, failure)) {
        ShowMessageBox(Title, failure);
        return 0;
    }

    DispatchPendingMessages();
    RunLauncher(argc, argv, config.developmentMode);
    DispatchPendingMessages();

    ReleaseSubsystems();
    return 0;
}
