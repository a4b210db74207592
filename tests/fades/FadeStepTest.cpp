// Mask alphas of fades on a clock the test controls.
#include "graphics/Fades.h"

#include <gtest/gtest.h>
#include <vector>

using namespace talvex::graphics;

namespace {

struct ScriptedClock {
    std::vector<uint32_t> readings;
    size_t next = 0;
    // After the script runs out the clock stays at its last reading + 1000000.
    uint32_t operator()() {
        if (next < readings.size())
            return readings[next++];
        return readings.back() + 1000000;
    }
};

std::vector<int> Alphas(int milliseconds, bool fromColor, std::vector<uint32_t> readings) {
    ScriptedClock clock{std::move(readings)};
    std::vector<int> alphas;
    RunFadeSteps(milliseconds, fromColor, std::ref(clock),
                 [&](uint8_t alpha) { alphas.push_back(alpha); });
    return alphas;
}

TEST(FadeSteps, AlphaFollowsElapsedTime) {
    // Start at 1000, then steps at 0, 40, 50, 99 ms into a 100 ms fade.
    EXPECT_EQ(Alphas(100, false, {1000, 1000, 1040, 1050, 1099, 1100}),
              (std::vector<int>{0, 102, 127, 252}));
    EXPECT_EQ(Alphas(100, true, {1000, 1000, 1040, 1050, 1099, 1100}),
              (std::vector<int>{255, 153, 128, 3}));
}

TEST(FadeSteps, LastStepNeverReachesTheFullColour) {
    // One step per millisecond, as with the virtual clock: the start and the
    // first step read the same time.
    std::vector<uint32_t> readings{0};
    for (uint32_t t = 0; t <= 10; ++t)
        readings.push_back(t);
    std::vector<int> out = Alphas(10, false, readings);
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(out.back(), 229);
    std::vector<int> in = Alphas(10, true, readings);
    EXPECT_EQ(in.back(), 26);
}

TEST(FadeSteps, ClockWrapsAndLongFades) {
    // The start just below the 32-bit wrap: differences stay right.
    EXPECT_EQ(Alphas(10, false, {0xFFFFFFFEu, 0xFFFFFFFFu, 3u, 8u}), (std::vector<int>{25, 127}));
    // Ten hours: elapsed * 255 no longer fits 32 bits.
    const uint32_t tenHours = 36000000;
    EXPECT_EQ(Alphas(static_cast<int>(tenHours), false, {0, tenHours - 1, tenHours}),
              (std::vector<int>{254}));
}

TEST(FadeSteps, NoTimeMeansNoSteps) {
    EXPECT_TRUE(Alphas(0, false, {5, 5, 5}).empty());
    EXPECT_TRUE(Alphas(-20, true, {5, 5, 5}).empty());
}

} // namespace
