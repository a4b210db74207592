/*
 * Gives the time either from the steady clock or from a counter that only WaitSlice and
 * OnFramePresented advance. The choice and the counter sit in one state that all the functions
 * share.
 */
#include "platform/Clock.h"

#include "platform/SliceWait.h"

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
    // The environment is read once, on the first use of the clock; changing the variable later has
    // no effect.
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
    // Keeps the low 32 bits, so times wrap after about 49.7 days; unsigned differences stay right
    // across one wrap.
    return static_cast<uint32_t>(ms);
}

void WaitSlice(uint32_t milliseconds) {
    ClockState& state = State();
    if (state.isVirtual)
        state.virtualNow += milliseconds;
    PassWaitSlice(milliseconds, state.isVirtual);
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
