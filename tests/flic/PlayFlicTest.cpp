// PlayFlic on the headless driver's screen, stopped by a key from input
// playback.
#include "graphics/FlicPlayer.h"
#include "input/Input.h"
#include "input/InputPlayback.h"
#include "platform/Clock.h"
#include "startup/EngineConfig.h"
#include "startup/Messages.h"
#include "support/FlicTestFiles.h"
#include "support/HeadlessScreen.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::input;
using namespace talvex::settings;
using namespace talvex::startup;
using namespace talvex::test;

using namespace flictest;

namespace {

class PlayFlicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Loaded());
        InstallEngineMessageHandler();
        EngineConfig config;
        ASSERT_TRUE(InitInput(nullptr, config));
    }
    void TearDown() override {
        StopInputPlayback();
        CloseInput();
    }
    // Two presses of Space: the first stops playback, the second stays queued.
    void PressSpaceTwiceIn(uint32_t delay) {
        // Playback times count from its start.
        uint32_t at = delay;
        Result<std::vector<PlaybackEvent>> events = ParseInputPlayback(
            std::to_string(at) + " press SPACE 1\n" + std::to_string(at) + " press A 1\n");
        ASSERT_TRUE(events) << events.Error();
        StartInputPlayback(*events);
    }

    HeadlessScreen screen_{40, 30};
};

// A 4 × 2 animation in palette colour 1 = (200, 100, 50).
Bytes OrangeAnimation(int depth) {
    Bytes pal;
    Put16(pal, 1);
    pal.insert(pal.end(), {1, 1, 200, 100, 50});
    Header h;
    h.width = 4;
    h.height = 2;
    h.depth = depth;
    h.speed = 5;
    Bytes frame = Frame({{Color256, pal}, {FliCopy, Bytes(8, 1)}});
    return File(h, {frame, Frame({}), Frame({})});
}

} // namespace

TEST_F(PlayFlicTest, PlaysCentredOnBlackUntilAKeyAndTakesIt) {
    screen_.Fill(RGBA{9, 9, 9, 255});
    PressSpaceTwiceIn(30);
    EXPECT_TRUE(PlayFlic(TempFile(OrangeAnimation(8))));
    const RGBA orange{200, 100, 50, 255};
    // Centred: x from (40 - 4) / 2 = 18, y from (30 - 2) / 2 = 14.
    EXPECT_EQ(orange, screen_.At(18, 14));
    EXPECT_EQ(orange, screen_.At(21, 15));
    EXPECT_EQ(OpaqueBlack, screen_.At(17, 14));
    EXPECT_EQ(OpaqueBlack, screen_.At(22, 16));
    EXPECT_EQ(OpaqueBlack, screen_.At(0, 0));
    // The key that stopped playback is gone; the one after it is not.
    ASSERT_TRUE(AreKeysLeft());
    EXPECT_EQ(29, GetQueuedKey()); // KEY_A
    EXPECT_FALSE(AreKeysLeft());
}

TEST_F(PlayFlicTest, RefusedFilesDoNotPlay) {
    EXPECT_FALSE(PlayFlic(TempFile(OrangeAnimation(16))));
    EXPECT_FALSE(PlayFlic(nullptr));
}
