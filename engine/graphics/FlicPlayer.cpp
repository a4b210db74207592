#include "graphics/FlicPlayer.h"

#include "graphics/FlicAnimation.h"

#include <vector>

namespace talvex::graphics {

namespace {
constexpr int MaxSkippedFrames = 10;

// Times wrap at 2^32 ms; compare them by their difference.
bool Reached(uint32_t now, uint32_t due) {
    return static_cast<int32_t>(now - due) >= 0;
}
} // namespace

void RunFlicPlayback(FlicAnimation& animation, FlicOutput& output) {
    const size_t pixels = static_cast<size_t>(animation.Width()) * animation.Height();
    std::vector<RGBA> frame(pixels);
    // Starts transparent, so the first (opaque) frame always differs.
    std::vector<RGBA> lastShown(pixels);
    const uint32_t speed = static_cast<uint32_t>(animation.Speed());
    // When the frame being shown is due to be replaced.
    uint32_t next = output.Now() + speed;
    int skipped = 0;

    while (!output.KeyWaiting()) {
        animation.RenderNextFrame(frame.data());
        bool drawn = false;
        for (;;) {
            if (skipped < MaxSkippedFrames && Reached(output.Now(), next))
                break;
            if (frame != lastShown) {
                output.Show(frame.data(), animation.Width(), animation.Height());
                lastShown = frame;
            } else {
                output.Wait();
            }
            drawn = true;
            skipped = 0;
        }
        if (!drawn)
            skipped += 1;
        next += speed;
    }
    output.TakeKey();
}

} // namespace talvex::graphics
