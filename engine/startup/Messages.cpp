#include "startup/Messages.h"

#include "platform/Window.h"
#include "script/EngineServices.h"
#include "script/ScriptHost.h"
#include "startup/MainWindowProc.h"
#include "startup/Subsystems.h"

#include <cstdio>
#include <cstdlib>

void DispatchPendingMessages() {
    constexpr int MaxMessagesPerCall = 4;
    Message message;
    for (int i = 0; i < MaxMessagesPerCall && TakePendingMessage(message); ++i)
        MainWindowProc(message);
}

void EndAtOnce() {
    if (EngineServices* game = RunningGameServices())
        game->SaveWrittenFiles();
    ReleaseSubsystems();
    std::fflush(nullptr);
    // At once: no destructors of statics run behind a game still in progress.
    std::_Exit(0);
}

void EndIfCloseRequested() {
    if (IsCloseRequestPending())
        EndAtOnce();
}

void QuitWithError(const std::string& message) {
    ReleaseSubsystems();
    DispatchPendingMessages();
    ShowMessageBox("Talvex", message);
    std::fflush(nullptr);
    // At once, like Alt+F4: nothing of a game in progress is torn down.
    std::_Exit(1);
}
