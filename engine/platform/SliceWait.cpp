/*
 * Sleeps the calling thread for one slice, or returns at once under the virtual clock.
 */
#include "platform/SliceWait.h"

#include <chrono>
#include <thread>

namespace talvex::platform {

void PassWaitSlice(uint32_t milliseconds, bool virtualClock) {
    if (!virtualClock)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace talvex::platform
