#pragma once
// Services of the start-up module that every subsystem uses.
#include <string>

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
