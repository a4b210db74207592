#include "startup/Messages.h"

#include "script/EngineServices.h"
#include "script/ScriptHost.h"
#include "startup/MainWindowProc.h"
#include "startup/Subsystems.h"

namespace {

void SaveRunningGame() {
    if (talvex::script::EngineServices* game = talvex::script::RunningGameServices())
        game->SaveWrittenFiles();
}

} // namespace

void InstallEngineMessageHandler() {
    talvex::platform::MessageHandler handler;
    handler.dispatch = MainWindowProc;
    handler.saveBeforeEnd = SaveRunningGame;
    handler.release = ReleaseSubsystems;
    talvex::platform::InstallMessageHandler(handler);
}
