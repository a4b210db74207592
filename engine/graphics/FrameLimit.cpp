#include "graphics/FrameLimit.h"

namespace talvex::graphics {

namespace {
// Whether time unit `a` comes before `b`. The unit counter wraps every few
// minutes at common frame rates, so a plain comparison would hold a frame
// for a whole wrap; the signed difference stays right across it.
bool Before(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b) < 0;
}
} // namespace

void StartFrameRate(FrameTiming& timing, int frameRate, uint32_t milliseconds) {
    timing.frameRate = frameRate;
    timing.drawEnabled = true;
    timing.nextFrameTime = static_cast<uint32_t>(frameRate) * milliseconds + 1000;
}

void FlipFrame(FrameTiming& timing, const FrameClock& clock) {
    if (timing.frameRate == 0) {
        clock.present();
        return;
    }
    if (timing.drawEnabled || timing.skippedFrames >= MaxSkippedFrames) {
        clock.present();
        timing.skippedFrames = 0;
    } else {
        ++timing.skippedFrames;
    }
    const uint32_t rate = static_cast<uint32_t>(timing.frameRate);
    if (Before(clock.milliseconds() * rate, timing.nextFrameTime)) {
        timing.drawEnabled = true;
        while (Before(clock.milliseconds() * rate, timing.nextFrameTime))
            clock.waitSlice();
    } else {
        // Late: the next frame's drawing is skipped so the script catches up.
        timing.drawEnabled = false;
    }
    timing.nextFrameTime += 1000;
}

} // namespace talvex::graphics
