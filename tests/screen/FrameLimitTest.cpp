// The frame-rate limit on a clock the test moves.
#include "graphics/FrameLimit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace talvex::graphics;

namespace {

// A script loop: draws (if enabled) taking `work` ms, then flips.
struct Loop {
    uint32_t now = 0;
    int presents = 0;
    int waits = 0;
    std::vector<bool> drawn;
    std::vector<bool> presented;
    FrameTiming timing;
    FrameClock clock{[this] { return now; },
                     [this] {
                         ++now;
                         ++waits;
                     },
                     [this] { ++presents; }};

    // `work` ms when drawing is enabled, `always` ms on every frame.
    void Run(int frames, uint32_t work, uint32_t always = 0) {
        for (int i = 0; i < frames; ++i) {
            drawn.push_back(timing.drawEnabled);
            if (timing.drawEnabled)
                now += work;
            now += always;
            int before = presents;
            FlipFrame(timing, clock);
            presented.push_back(presents > before);
        }
    }

    // The longest run of flips that presented nothing.
    int LongestSkip() const {
        int run = 0, longest = 0;
        for (bool d : presented) {
            run = d ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        return longest;
    }
};

TEST(FrameLimit, NoLimitPresentsEveryFrame) {
    Loop loop;
    loop.Run(20, 50);
    EXPECT_EQ(loop.presents, 20);
    EXPECT_EQ(loop.waits, 0);
}

TEST(FrameLimit, EarlyFramesWaitInOneMillisecondSlices) {
    Loop loop;
    loop.now = 500;
    StartFrameRate(loop.timing, 50, loop.now); // 20 ms a frame
    loop.Run(5, 2);
    EXPECT_EQ(loop.presents, 5);
    // Each frame ends exactly when the next is due.
    EXPECT_EQ(loop.now, 500u + 5 * 20);
    for (bool d : loop.drawn)
        EXPECT_TRUE(d);
}

TEST(FrameLimit, SlowScriptSkipsAtMostTenInARow) {
    // Drawing costs 50 ms at 60 frames a second: draws one frame in a few.
    Loop drawing;
    StartFrameRate(drawing.timing, 60, drawing.now);
    drawing.Run(200, 50);
    int drawnCount = 0;
    for (bool d : drawing.drawn)
        drawnCount += d;
    EXPECT_GT(drawnCount, 30);
    EXPECT_LT(drawnCount, 100);
    EXPECT_LE(drawing.LongestSkip(), MaxSkippedFrames);
    EXPECT_EQ(drawing.presents, drawnCount);

    // Every frame costs 50 ms: always late, so a frame is presented after
    // each run of ten skipped ones.
    Loop slow;
    StartFrameRate(slow.timing, 60, slow.now);
    slow.Run(111, 0, 50);
    EXPECT_EQ(slow.LongestSkip(), MaxSkippedFrames);
    EXPECT_EQ(slow.presents, 11);
}

TEST(FrameLimit, UnitCounterWrapDoesNotHoldAFrame) {
    Loop loop;
    // 60 fps: the unit counter wraps at 2^32 / 60 ms, about 71.6 s.
    loop.now = 71582; // 60 * now is just below 2^32
    StartFrameRate(loop.timing, 60, loop.now);
    loop.Run(3, 1);
    EXPECT_EQ(loop.presents, 3);
    EXPECT_LT(loop.now, 71582u + 100);
}

} // namespace
