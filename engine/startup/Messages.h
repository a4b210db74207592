#pragma once
// Connects the platform's message pump to the engine above it.
#include "platform/MessagePump.h"

namespace talvex::startup {

// Makes the pump dispatch to the main window procedure, save the running
// game's written files before an end at once, and release the subsystems.
void InstallEngineMessageHandler();

} // namespace talvex::startup
