#pragma once
// The script API's frame-rate limit: presenting a frame when it is due,
// waiting when early, and skipping the drawing of frames when late (at
// most 10 in a row). Time counts in milliseconds × frame rate, so one
// frame is always 1000 units. The clock, the wait and the present are
// supplied so the logic runs on any clock.
#include <cstdint>
#include <functional>

namespace talvex::graphics {

struct FrameTiming {
    int frameRate = 0; // 0: no limit
    bool drawEnabled = true;
    int skippedFrames = 0;
    uint32_t nextFrameTime = 0;
};

struct FrameClock {
    std::function<uint32_t()> milliseconds;
    std::function<void()> waitSlice; // waits at most 1 ms
    std::function<void()> present;
};

constexpr int MaxSkippedFrames = 10;

void StartFrameRate(FrameTiming& timing, int frameRate, uint32_t milliseconds);
void FlipFrame(FrameTiming& timing, const FrameClock& clock);

} // namespace talvex::graphics
