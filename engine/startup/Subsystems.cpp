/*
 * Holds the main window and notes which subsystems have started, in one object shared by all
 * functions here. Start-up sets the window and marks audio and input as they succeed;
 * ReleaseSubsystems undoes this in reverse.
 */
#include "startup/Subsystems.h"

#include "audio/Audio.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"

namespace talvex::startup {

namespace {

struct StartedSubsystems {
    std::unique_ptr<platform::PlatformWindow> window;
    bool audio = false;
    bool input = false;
};

StartedSubsystems& Started() {
    static StartedSubsystems started;
    return started;
}

} // namespace

platform::PlatformWindow* MainWindow() {
    return Started().window.get();
}

void SetMainWindow(std::unique_ptr<platform::PlatformWindow> window) {
    Started().window = std::move(window);
}

void DestroyMainWindow() {
    Started().window.reset();
}

void MarkAudioStarted() {
    Started().audio = true;
}

void MarkInputStarted() {
    Started().input = true;
}

void ReleaseSubsystems() {
    StartedSubsystems& started = Started();
    if (started.input) {
        // The mark is cleared before the close, so a repeated call does not close input twice;
        // audio follows the same order.
        started.input = false;
        input::CloseInput();
    }
    if (started.audio) {
        started.audio = false;
        audio::CloseAudioAtExit();
    }
    graphics::UnloadVideoDriver();
    DestroyMainWindow();
}

} // namespace talvex::startup
