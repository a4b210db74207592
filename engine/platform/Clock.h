#pragma once
// The engine's millisecond clock. With TALVEX_CLOCK=virtual in the
// environment the clock starts at 0 and moves only when the engine waits
// (WaitSlice) or presents a frame (1 ms each), so runs repeat exactly.
#include <cstdint>

namespace talvex::platform {

// Unsigned 32-bit milliseconds; wraps.
uint32_t GetMilliseconds();
// Waits at most `milliseconds` (1 in practice) inside a wait loop; a
// virtual clock advances by that much instead of sleeping.
void WaitSlice(uint32_t milliseconds = 1);
// Called once per presented frame.
void OnFramePresented();
bool IsVirtualClock();

} // namespace talvex::platform
