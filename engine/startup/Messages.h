#pragma once
// Services of the start-up module that every subsystem uses.
#include <string>

// Dispatches at most 4 pending window events to the window procedure.
void DispatchPendingMessages();

// Releases input, audio and video, destroys the window, shows `message` in a
// "Talvex" message box and ends the process with exit code 1.
[[noreturn]] void QuitWithError(const std::string& message);
