#include "platform/Window.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace talvex::platform {

namespace {

bool MessageBoxesWanted() {
    const char* setting = std::getenv("TALVEX_MESSAGE_BOX");
    return !(setting && std::strcmp(setting, "0") == 0);
}

// SDL shows a message box under X from a forked copy of the engine and
// waits for it. The copy must not outlive the engine (killed, it would
// leave the box and a process behind), nor keep the engine's handlers that
// turn termination signals into a flag only the engine looks at. While a
// box is shown this holds the engine's process id, else 0; a process that
// takes one fork's state is the only writer, so an atomic is enough.
std::atomic<pid_t>& MessageBoxParent() {
    static std::atomic<pid_t> parent{0};
    return parent;
}

// In the forked copy only (async-signal-safe calls).
void OnForkInChild() {
    const pid_t parent = MessageBoxParent().load();
    if (parent == 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) // the engine ended before the line above
        _exit(1);
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signal, SIG_DFL);
}

} // namespace

void ShowMessageBox(const std::string& title, const std::string& text) {
    // The text's own line breaks end its lines; one more ends the last.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (!MessageBoxesWanted() || !HasDisplay())
        return;
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, OnForkInChild); });
    MessageBoxParent() = getpid();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
    MessageBoxParent() = 0;
}

} // namespace talvex::platform
