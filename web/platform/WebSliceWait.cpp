// A wait slice in the worker blocks on the page's input buffer
// (Atomics.wait), so a key the player presses ends the wait at once; on the
// virtual clock it does not block, as natively. Every slice also posts a
// frame the page has not had yet.
#include "platform/SliceWait.h"
#include "web/platform/PageInput.h"
#include "web/platform/PagePresent.h"

namespace talvex::platform {

void PassWaitSlice(uint32_t milliseconds, bool virtualClock) {
    web::PostKeptFrameIfDue();
    if (!virtualClock)
        web::WaitForPageEvent(milliseconds);
}

} // namespace talvex::platform
