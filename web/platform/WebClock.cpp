// The engine's clock in the worker. Its waits block on the page's input
// buffer (Atomics.wait), so a key the player presses ends a wait at once;
// the virtual clock is the native one: it moves only when the engine waits
// or presents. Every wait also posts a frame the page has not had yet.
#include "platform/Clock.h"
#include "web/platform/PageInput.h"
#include "web/platform/PagePresent.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace talvex::platform {

namespace {

struct ClockState {
    bool isVirtual = false;
    uint32_t virtualNow = 0;
};

ClockState& State() {
    static ClockState state = [] {
        ClockState initial;
        const char* mode = std::getenv("TALVEX_CLOCK");
        initial.isVirtual = mode && std::strcmp(mode, "virtual") == 0;
        return initial;
    }();
    return state;
}

} // namespace

uint32_t GetMilliseconds() {
    ClockState& state = State();
    if (state.isVirtual)
        return state.virtualNow;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<uint32_t>(ms);
}

void WaitSlice(uint32_t milliseconds) {
    web::PostKeptFrameIfDue();
    ClockState& state = State();
    if (state.isVirtual) {
        state.virtualNow += milliseconds;
        return;
    }
    web::WaitForPageEvent(milliseconds);
}

void OnFramePresented() {
    ClockState& state = State();
    if (state.isVirtual)
        state.virtualNow += 1;
}

bool IsVirtualClock() {
    return State().isVirtual;
}

} // namespace talvex::platform
