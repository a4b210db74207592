#include "platform/Termination.h"

#include <csignal>

namespace talvex::platform {

namespace {

// Written by the signal handler, so it can only be a flag of this type.
volatile std::sig_atomic_t terminationRequested = 0;

void OnTerminationSignal(int) {
    terminationRequested = 1;
}

} // namespace

void WatchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool IsTerminationRequested() {
    return terminationRequested != 0;
}

} // namespace talvex::platform
