#pragma once
// The main window and the subsystems started on it, and their release in
// the one order every exit uses: input, audio, video, window.
#include "platform/Window.h"

#include <memory>

namespace talvex::settings {
struct EngineConfig;
} // namespace talvex::settings

namespace talvex::startup {

// The main window; null before it is created and after it is destroyed.
platform::PlatformWindow* MainWindow();
void SetMainWindow(std::unique_ptr<platform::PlatformWindow> window);
void DestroyMainWindow();

// Start-up records each subsystem that started, so a release touches only those.
void MarkAudioStarted();
void MarkInputStarted();

// Releases input, audio and video (whatever is running) and destroys the
// main window. Safe to call more than once. The process ends after it, so
// the sound output is left to the process's end (CloseAudioAtExit).
void ReleaseSubsystems();

} // namespace talvex::startup
