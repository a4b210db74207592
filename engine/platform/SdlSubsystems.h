#pragma once
// SDL counts the starts of its subsystems without a lock, and starting
// audio or a game controller counts the event subsystem too. Audio opens on
// a thread of its own while the main thread starts input, so every start
// and end of a subsystem goes through these, one at a time.
#include <cstdint>

namespace talvex::platform {

// SDL_InitSubSystem(flags): true when it started.
bool StartSdlSubsystem(uint32_t flags);
// SDL_QuitSubSystem(flags).
void EndSdlSubsystem(uint32_t flags);

} // namespace talvex::platform
