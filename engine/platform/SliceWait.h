#pragma once
// How one slice of a wait passes outside the engine's clock (Clock.h's
// WaitSlice keeps the clock): natively a sleep, none on the virtual clock.
// The web build has its own (web/platform/), which waits on the page.
#include <cstdint>

namespace talvex::platform {

void PassWaitSlice(uint32_t milliseconds, bool virtualClock);

} // namespace talvex::platform
