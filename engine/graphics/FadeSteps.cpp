// The timing of a fade, apart from the screen so it can run on any clock.
#include "graphics/Fades.h"

namespace talvex::graphics {

void RunFadeSteps(int milliseconds, bool fromColor, const std::function<uint32_t()>& now,
                  const std::function<void(uint8_t alpha)>& drawStep) {
    // A negative duration is no fade at all, not one of 49 days.
    if (milliseconds <= 0)
        return;
    const uint32_t duration = static_cast<uint32_t>(milliseconds);
    const uint32_t start = now();
    for (;;) {
        // One clock reading decides both whether the step is drawn and its
        // alpha, so a drawn step never reaches the full colour.
        const uint32_t elapsed = now() - start;
        if (elapsed >= duration)
            break;
        // 64 bits: elapsed * 255 would wrap for fades longer than 4.6 hours.
        const uint64_t alpha = static_cast<uint64_t>(elapsed) * 255 / duration;
        drawStep(static_cast<uint8_t>(fromColor ? 255 - alpha : alpha));
    }
}

} // namespace talvex::graphics
