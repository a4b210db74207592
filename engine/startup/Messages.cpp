/*
 * Fills the message pump's three hooks: dispatching, saving before an immediate end, and releasing
 * the subsystems.
 */
#include "startup/Messages.h"

#include "script/EngineServices.h"
#include "script/ScriptHost.h"
#include "startup/MainWindowProc.h"
#include "startup/Subsystems.h"

namespace talvex::startup {

namespace {

// RunningGameServices gives null when there is no game to save, and the hook then does nothing.
void SaveRunningGame() {
    if (script::EngineServices* game = script::RunningGameServices())
        game->SaveWrittenFiles();
}

} // namespace

void InstallEngineMessageHandler() {
    platform::MessageHandler handler;
    handler.dispatch = MainWindowProc;
    handler.saveBeforeEnd = SaveRunningGame;
    handler.release = ReleaseSubsystems;
    platform::InstallMessageHandler(handler);
}

} // namespace talvex::startup
