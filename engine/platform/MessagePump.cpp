#include "platform/MessagePump.h"

#include <cstdio>
#include <cstdlib>

namespace talvex::platform {

namespace {

MessageHandler& Installed() {
    static MessageHandler handler;
    return handler;
}

void Release() {
    if (Installed().release)
        Installed().release();
}

} // namespace

void InstallMessageHandler(const MessageHandler& handler) {
    Installed() = handler;
}

void DispatchPendingMessages() {
    constexpr int MaxMessagesPerCall = 4;
    Message message;
    for (int i = 0; i < MaxMessagesPerCall && TakePendingMessage(message); ++i)
        if (Installed().dispatch)
            Installed().dispatch(message);
}

void EndAtOnce() {
    if (Installed().saveBeforeEnd)
        Installed().saveBeforeEnd();
    Release();
    std::fflush(nullptr);
    // At once: no destructors of statics run behind a game still in progress.
    std::_Exit(0);
}

void EndIfCloseRequested() {
    if (IsCloseRequestPending())
        EndAtOnce();
}

void QuitWithError(const std::string& message) {
    Release();
    DispatchPendingMessages();
    ShowMessageBox("Talvex", message);
    std::fflush(nullptr);
    // At once, like Alt+F4: nothing of a game in progress is torn down.
    std::_Exit(1);
}

} // namespace talvex::platform
