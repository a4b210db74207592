#pragma once
// The event pump every subsystem runs while it waits, and the two ways the
// process ends from anywhere. What a message does, and what ending has to
// save and release, belongs to the layers above: start-up installs it.
#include "platform/Window.h"

#include <string>

namespace talvex::platform {

struct MessageHandler {
    // The window procedure: what one message does.
    void (*dispatch)(const Message& message) = nullptr;
    // Writes the running game's written save files before an end at once.
    void (*saveBeforeEnd)() = nullptr;
    // Releases input, audio, video and the window; safe to call more than once.
    void (*release)() = nullptr;
};

// Replaces the handler; an empty member does nothing.
void InstallMessageHandler(const MessageHandler& handler);

// Dispatches at most 4 pending window events to the window procedure.
void DispatchPendingMessages();

// The end that closing the window, Alt+F4 and a termination signal ask
// for: the running game's written save files are written, then input,
// audio and video are released and the process ends with exit code 0 at
// once, without any other game or script clean-up.
[[noreturn]] void EndAtOnce();
// EndAtOnce when a close is waiting (IsCloseRequestPending); for a script
// that runs without returning to the engine.
void EndIfCloseRequested();

// Releases input, audio and video, destroys the window, shows `message` in a
// "Talvex" message box and ends the process with exit code 1.
[[noreturn]] void QuitWithError(const std::string& message);

} // namespace talvex::platform
