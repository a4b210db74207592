// Message dispatch and the exits through the window procedure, in process.
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "startup/Messages.h"

#include <gtest/gtest.h>

using namespace talvex::platform;
using namespace talvex::startup;

namespace {

// Also builds the Close message below, where the code is just 0.
Message Key(int code, MessageType type = MessageType::KeyDown) {
    Message message;
    message.type = type;
    message.code = code;
    return message;
}

// The queue is shared by the whole process, so messages left by an earlier test would upset the
// counts.
void DrainQueue() {
    Message ignored;
    while (TakePendingMessage(ignored)) {
    }
}

} // namespace

TEST(Dispatch, AtMostFourPerCallAndNoneLost) {
    DrainQueue();
    // Ten messages are two full calls of four and a rest of two, which are then taken by hand in
    // their order.
    for (int i = 0; i < 10; ++i)
        InjectMessage(Key('A' + i));
    DispatchPendingMessages(); // takes A..D
    DispatchPendingMessages(); // takes E..H
    Message next;
    ASSERT_TRUE(TakePendingMessage(next));
    EXPECT_EQ(next.code, 'I');
    ASSERT_TRUE(TakePendingMessage(next));
    EXPECT_EQ(next.code, 'J');
    EXPECT_FALSE(TakePendingMessage(next));
}

TEST(Dispatch, MessageSourceInjectsBeforeEachTake) {
    DrainQueue();
    int calls = 0;
    SetMessageSource([&calls] {
        // The test uses the old value of `calls` and the message the new one, so the first key is
        // '1'. Six injections would be possible, but the limit of four takes ends the call first.
        if (calls++ < 6)
            InjectMessage(Key('0' + calls));
    });
    DispatchPendingMessages(); // four takes, each after one more injection
    // Has to come before the next take, which would otherwise inject again. The lambda also refers
    // to the local `calls` and must not outlive it.
    SetMessageSource(nullptr);
    EXPECT_EQ(calls, 4);
    Message next;
    EXPECT_FALSE(TakePendingMessage(next));
}

// The block runs in a child process, so the exit does not end the test program. Code 3 would mean
// that the dispatch returned without ending the process.
TEST(DispatchDeathTest, AltF4EndsWithExitCodeZero) {
    EXPECT_EXIT(
        {
            InstallEngineMessageHandler();
            InjectMessage(Key(vk::F4, MessageType::SysKeyDown));
            DispatchPendingMessages();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DispatchDeathTest, CloseRequestEndsWithExitCodeZero) {
    EXPECT_EXIT(
        {
            InstallEngineMessageHandler();
            InjectMessage(Key(0, MessageType::Close));
            DispatchPendingMessages();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// Here code 3 is the expected result: both keys were dispatched and control came back to the
// block.
TEST(DispatchDeathTest, OtherAltKeysDoNotExit) {
    EXPECT_EXIT(
        {
            InstallEngineMessageHandler();
            InjectMessage(Key('X', MessageType::SysKeyDown));
            InjectMessage(Key(vk::Return, MessageType::SysKeyDown));
            DispatchPendingMessages();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

// The variable is set only in the child process. The text is looked for in its standard error,
// where a line end must follow the message.
TEST(DispatchDeathTest, QuitWithErrorEndsWithCodeOneAndTheText) {
    EXPECT_EXIT(
        {
            setenv("TALVEX_MESSAGE_BOX", "0", 1);
            QuitWithError("Something broke\nsecond line");
        },
        ::testing::ExitedWithCode(1), "Something broke\nsecond line\n");
}
