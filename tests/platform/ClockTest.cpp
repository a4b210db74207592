#include "platform/Clock.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace talvex::platform;

// The clock reads TALVEX_CLOCK once, at its first use in the process, so
// each mode is checked in a child process of its own.
TEST(ClockDeathTest, VirtualClockMovesOnlyByWaitsAndFrames) {
    EXPECT_EXIT(
        {
            setenv("TALVEX_CLOCK", "virtual", 1);
            bool ok = IsVirtualClock() && GetMilliseconds() == 0;
            WaitSlice(5);
            ok = ok && GetMilliseconds() == 5;
            OnFramePresented();
            ok = ok && GetMilliseconds() == 6;
            WaitSlice();
            ok = ok && GetMilliseconds() == 7 && GetMilliseconds() == 7;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ClockDeathTest, RealClockAdvancesWhileWaiting) {
    EXPECT_EXIT(
        {
            unsetenv("TALVEX_CLOCK");
            uint32_t start = GetMilliseconds();
            WaitSlice(20);
            uint32_t waited = GetMilliseconds() - start; // unsigned: wraps correctly
            OnFramePresented();
            std::exit(!IsVirtualClock() && waited >= 20 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
