#pragma once
// Game controllers through SDL's game controller API (its mapping database
// and SDL_GAMECONTROLLERCONFIG), acting as keys: the d-pad and the left
// stick as the arrow keys, A and Start as Enter, B as Escape, X as Space and
// Y as Shift. Controllers may come and go while the engine runs.
#include "platform/Window.h"

#include <vector>

union SDL_Event;

namespace talvex::platform {

// Starts the game controller subsystem; controllers already plugged in
// arrive as device events like the ones plugged in later. False when SDL
// cannot start it (then no controller acts).
bool StartGamepads();
// Closes every controller and the subsystem.
void StopGamepads();

// Turns a controller event into the key messages it stands for (none, one
// or two: a stick thrown from one side to the other releases one arrow and
// presses the other). A key held by several buttons or controllers goes
// down with the first and up with the last. False for events of other kinds.
bool GamepadEventToMessages(const SDL_Event& event, std::vector<Message>& messages);

} // namespace talvex::platform
