#pragma once
// Plays key and mouse events from a text file at given clock times
// (TALVEX_INPUT=FILE), so that runs can be repeated exactly, together with
// TALVEX_CLOCK=virtual. Due events become injected window messages.
//
// The file holds one event a line; blank lines and lines starting with #
// are skipped. Fields are separated by blanks:
//
//   TIME down KEY          key-down (as the window would send it)
//   TIME up KEY            key-up
//   TIME press KEY [HOLD]  key-down, then key-up HOLD ms later (default 20)
//   TIME mouse X Y         mouse moved to screen pixel X, Y
//   TIME mousedown BUTTON  BUTTON is LEFT, MIDDLE or RIGHT (or 0, 1, 2)
//   TIME mouseup BUTTON
//   TIME close             the window is asked to close
//
// TIME is the time in milliseconds from the engine's start at or after which
// the event is delivered: the engine clock itself when it is virtual (it
// starts at 0), else the real clock counted from when playback started. KEY is a KEY_* constant's
// name with or without the prefix, in any case (ENTER, UP, A, 0, F10), or VK followed by a Windows
// virtual-key number (VK96 is keypad 0). Events with the same time are delivered in file order.
#include "common/Result.h"
#include "platform/Window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::input {

struct PlaybackEvent {
    uint32_t time = 0;
    platform::Message message;
};

// Parses playback text; a failure says which line and why.
Result<std::vector<PlaybackEvent>> ParseInputPlayback(const std::string& text);

// Loads the file named by TALVEX_INPUT, if set, and starts delivering its
// events. A file that cannot be read or parsed is reported in a message box
// and gives false. Without TALVEX_INPUT it does nothing and gives true.
bool StartInputPlaybackFromEnvironment();
// Starts playing the given events (replacing any playing ones); on the real
// clock their times count from now.
void StartInputPlayback(std::vector<PlaybackEvent> events);
void StopInputPlayback();
// Injects every event due at the current clock time; called before the
// window's messages are taken.
void InjectDueInputEvents();
// True when no events are left to deliver.
bool IsInputPlaybackFinished();

} // namespace talvex::input
