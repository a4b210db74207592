// Key states, snapshot, queue and mouse, driven through the same entry
// points and message pump the window uses.
#include "input/Input.h"

#include "input/KeyCodes.h"
#include "platform/Window.h"
#include "startup/EngineConfig.h"
#include "startup/Messages.h"

#include <gtest/gtest.h>

using namespace talvex::input;
using namespace talvex::platform;
using namespace talvex::settings;
using namespace talvex::startup;

namespace {

// Messages carry virtual keys, while queries and the queue use the engine's own codes: 65 goes in
// and 29 comes out.
constexpr int kVirtualA = 65;
constexpr int kCodeA = 29;

Message Key(MessageType type, int virtualKey) {
    Message message;
    message.type = type;
    message.code = virtualKey;
    return message;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineMessageHandler();
        EngineConfig config;
        ASSERT_TRUE(InitInput(nullptr, config));
        // Nothing left over from an earlier test.
        for (int i = 0; i < 64; ++i)
            DispatchPendingMessages();
        ClearQueuedKeys();
        RefreshInput();
    }
    void TearDown() override { CloseInput(); }
};

TEST_F(InputTest, QueriesReadTheSnapshotNotTheLiveState) {
    OnKeyDown(kVirtualA);
    EXPECT_FALSE(IsKeyPressed(kCodeA)) << "before the next refresh";
    RefreshInput();
    EXPECT_TRUE(IsKeyPressed(kCodeA));
    EXPECT_TRUE(IsAnyKeyPressed());
    OnKeyUp(kVirtualA);
    EXPECT_TRUE(IsKeyPressed(kCodeA)) << "still the old snapshot";
    RefreshInput();
    EXPECT_FALSE(IsKeyPressed(kCodeA));
    EXPECT_FALSE(IsAnyKeyPressed());
}

// Down and up cancel out in the live state before the snapshot is taken. The queue records the
// down alone, so a quick tap can only be found there.
TEST_F(InputTest, KeyPressedAndReleasedBetweenRefreshesIsOnlyQueued) {
    InjectMessage(Key(MessageType::KeyDown, kVirtualA));
    InjectMessage(Key(MessageType::KeyUp, kVirtualA));
    RefreshInput();
    EXPECT_FALSE(IsKeyPressed(kCodeA));
    ASSERT_TRUE(AreKeysLeft());
    EXPECT_EQ(GetQueuedKey(), kCodeA);
    EXPECT_FALSE(AreKeysLeft());
}

TEST_F(InputTest, AutoRepeatQueuesEveryKeyDownInOrder) {
    // KeyCodeTable goes from engine code to virtual key, the reverse of what the queue returns, so
    // 67 goes in here and comes back below.
    const int enter = KeyCodeTable(67);
    for (int i = 0; i < 3; ++i)
        OnKeyDown(enter);
    OnKeyDown(KeyCodeTable(74));
    EXPECT_EQ(GetQueuedKey(), 67);
    EXPECT_EQ(GetQueuedKey(), 67);
    EXPECT_EQ(GetQueuedKey(), 67);
    EXPECT_EQ(GetQueuedKey(), 74);
    EXPECT_FALSE(AreKeysLeft());
}

TEST_F(InputTest, QueueIsNotBoundedAndClears) {
    for (int i = 0; i < 1000; ++i)
        OnKeyDown(kVirtualA);
    EXPECT_TRUE(AreKeysLeft());
    ClearQueuedKeys();
    EXPECT_FALSE(AreKeysLeft());
}

TEST_F(InputTest, KeysWithoutACodeComeBackAsMinusOne) {
    OnKeyDown(96);   // numeric keypad 0
    OnKeyDown(0xA0); // left shift as a distinct key
    // A key without a code still takes a place in the queue. -1 therefore does not mean that the
    // queue is empty; AreKeysLeft tells that.
    EXPECT_EQ(GetQueuedKey(), -1);
    EXPECT_EQ(GetQueuedKey(), -1);
}

TEST_F(InputTest, GetQueuedKeyWaitsForTheKeyToArrive) {
    // More messages than one pump dispatches: the key comes in the second.
    for (int i = 0; i < 4; ++i)
        InjectMessage(Key(MessageType::KeyUp, kVirtualA));
    InjectMessage(Key(MessageType::KeyDown, KeyCodeTable(1)));
    EXPECT_EQ(GetQueuedKey(), 1);
}

TEST_F(InputTest, CodesOutsideTheTableNeverReadAsPressed) {
    for (int virtualKey = 0; virtualKey < 256; ++virtualKey)
        OnKeyDown(virtualKey);
    // Virtual keys out of range must be ignored. They are not released below, so any state they
    // left would make the last check fail.
    OnKeyDown(-5);
    OnKeyDown(300);
    RefreshInput();
    // Even with every virtual key down, only codes 1 to 77 may read as pressed; those on either
    // side must give false.
    for (int code : {0, 78, 255, 256, -1, 100000})
        EXPECT_FALSE(IsKeyPressed(code)) << code;
    for (int code = 1; code <= 77; ++code)
        EXPECT_TRUE(IsKeyPressed(code)) << code;
    for (int virtualKey = 0; virtualKey < 256; ++virtualKey)
        OnKeyUp(virtualKey);
    RefreshInput();
    EXPECT_FALSE(IsAnyKeyPressed());
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    Message move;
    move.type = MessageType::MouseMove;
    move.x = 17;
    move.y = 230;
    InjectMessage(move);
    Message down;
    down.type = MessageType::MouseButtonDown;
    down.code = 2;
    InjectMessage(down);
    RefreshInput();
    EXPECT_EQ(MouseX(), 17);
    EXPECT_EQ(MouseY(), 230);
    EXPECT_TRUE(IsMouseButtonPressed(2));
    EXPECT_FALSE(IsMouseButtonPressed(0));
    EXPECT_FALSE(IsMouseButtonPressed(3));
    EXPECT_FALSE(IsMouseButtonPressed(-1));
    OnMouseButtonUp(2);
    // No refresh in between: unlike keys, a released mouse button shows at once.
    EXPECT_FALSE(IsMouseButtonPressed(2));
}

TEST_F(InputTest, WaitForNoKeyPressedReturnsOnceTheKeyIsUp) {
    OnKeyDown(kVirtualA);
    RefreshInput();
    // The snapshot still shows the key as down and its release is only waiting as a message, so
    // the wait must pump and refresh by itself or it would never return.
    InjectMessage(Key(MessageType::KeyUp, kVirtualA));
    WaitForNoKeyPressed();
    EXPECT_FALSE(IsKeyPressed(kCodeA));
}

} // namespace
