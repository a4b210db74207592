// The input playback file: parsing and delivery at clock times.
#include "input/Input.h"
#include "input/InputPlayback.h"
#include "platform/Clock.h"
#include "startup/EngineConfig.h"
#include "startup/Messages.h"
#include "support/Scratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using talvex::Result;
using namespace talvex::input;
using namespace talvex::platform;
using namespace talvex::settings;
using namespace talvex::startup;
using namespace talvex::test;

namespace {

// Nine event lines give eleven events, because each press becomes a KeyDown and a KeyUp. Without a
// hold time the release comes 20 later, so ENTER pressed at 250 is released at 270. A is pressed
// at 260 with a hold of 5 and released at 265, which puts its release ahead of ENTER's: the result
// is ordered by time, not by line. Names work with or without the KEY_ prefix and in lower case,
// so UP and key_up both give 38.
TEST(PlaybackParse, EveryEventKind) {
    const std::string text = "# a comment\n"
                             "\n"
                             "100 down UP\n"
                             "150 up key_up\n"
                             "  200 mouse 10 20\n"
                             "250 press ENTER\n"
                             "260 press A 5\n"
                             "300 mousedown LEFT\n"
                             "310 mouseup 2\n"
                             "320 down VK96\n"
                             "400 close\n";
    Result<std::vector<PlaybackEvent>> parsed = ParseInputPlayback(text);
    ASSERT_TRUE(parsed) << parsed.Error();
    const std::vector<PlaybackEvent>& events = *parsed;
    struct Expected {
        uint32_t time;
        MessageType type;
        int code, x, y;
    } expected[] = {
        {100, MessageType::KeyDown, 38, 0, 0},      {150, MessageType::KeyUp, 38, 0, 0},
        {200, MessageType::MouseMove, 0, 10, 20},   {250, MessageType::KeyDown, 13, 0, 0},
        {260, MessageType::KeyDown, 65, 0, 0},      {265, MessageType::KeyUp, 65, 0, 0},
        {270, MessageType::KeyUp, 13, 0, 0},        {300, MessageType::MouseButtonDown, 0, 0, 0},
        {310, MessageType::MouseButtonUp, 2, 0, 0}, {320, MessageType::KeyDown, 96, 0, 0},
        {400, MessageType::Close, 0, 0, 0},
    };
    // A fatal check, because the loop below indexes expected by the parsed count.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].time, expected[i].time) << i;
        EXPECT_EQ(events[i].message.type, expected[i].type) << i;
        EXPECT_EQ(events[i].message.code, expected[i].code) << i;
        EXPECT_EQ(events[i].message.x, expected[i].x) << i;
        EXPECT_EQ(events[i].message.y, expected[i].y) << i;
    }
}

// 4294967290 + 100 does not fit in 32 bits and would wrap to 94, placing the release before its
// own press. The time is held at 4294967295 instead, so the release stays second.
TEST(PlaybackParse, ReleaseAfterTheClocksEndComesAtItsEnd) {
    Result<std::vector<PlaybackEvent>> parsed = ParseInputPlayback("4294967290 press A 100\n");
    ASSERT_TRUE(parsed);
    const std::vector<PlaybackEvent>& events = *parsed;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].time, 4294967295u);
}

// B is written first but is due last, so it moves to the end. The two events at 10 must keep their
// order in the file: swapped, A would be released before it was pressed and then stay down.
TEST(PlaybackParse, SameTimeKeepsFileOrder) {
    Result<std::vector<PlaybackEvent>> parsed =
        ParseInputPlayback("50 down B\n10 down A\n10 up A\n");
    ASSERT_TRUE(parsed);
    const std::vector<PlaybackEvent>& events = *parsed;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].message.type, MessageType::KeyDown);
    EXPECT_EQ(events[1].message.type, MessageType::KeyUp);
    EXPECT_EQ(events[2].message.code, 66);
}

TEST(PlaybackParse, BadLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 down NOPE\n", "line 1: unknown key 'NOPE'"},
        {"# x\nabc down A\n", "line 2: bad time 'abc'"},
        {"10 jump\n", "line 1: unknown event 'jump'"},
        {"10 down\n", "line 1: wrong number of fields for 'down'"},
        {"10 mouse 1\n", "line 1: wrong number of fields for 'mouse'"},
        {"10 mouse -1 5\n", "line 1: bad mouse position"},
        {"10 mousedown FOURTH\n", "line 1: unknown mouse button 'FOURTH'"},
        {"10 press A x\n", "line 1: bad hold time 'x'"},
        {"10\n", "line 1: no event after the time"},
        {"10 down VK300\n", "line 1: unknown key 'VK300'"},
        {"-4 down A\n", "line 1: bad time '-4'"},
    };
    for (const Case& c : cases) {
        Result<std::vector<PlaybackEvent>> parsed = ParseInputPlayback(c.text);
        EXPECT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.Error(), c.error);
    }
}

// The parsed message carries 13 for ENTER while the queue hands out 67, so this also covers the
// translation from message codes to the codes scripts get.
TEST(PlaybackDelivery, EventsArriveWhenTheClockReachesThem) {
    // Played events reach input through the engine's window procedure.
    InstallEngineMessageHandler();
    EngineConfig config;
    ASSERT_TRUE(InitInput(nullptr, config));
    ClearQueuedKeys();
    // The real clock: times count from the start of playback.
    ASSERT_FALSE(IsVirtualClock());
    Result<std::vector<PlaybackEvent>> events =
        ParseInputPlayback("30 press ENTER\n40 mouse 5 6\n");
    ASSERT_TRUE(events) << events.Error();
    // Read before playback starts, so the time measured from here can't come out shorter than the
    // playback's own. That makes the lower bound of 30 below hold without allowing for rounding.
    const uint32_t start = GetMilliseconds();
    StartInputPlayback(*events);
    RefreshInput();
    EXPECT_FALSE(AreKeysLeft()) << "not due yet";
    // GetQueuedKey waits in clock slices until the press is due.
    EXPECT_EQ(GetQueuedKey(), 67);
    EXPECT_GE(GetMilliseconds() - start, 30u);
    // The mouse move at 40 and ENTER's release at 50 are still to come when GetQueuedKey returns.
    // Refreshing after each wait delivers what has fallen due and updates the position read below.
    while (!IsInputPlaybackFinished())
        WaitSlice(), RefreshInput();
    EXPECT_EQ(MouseX(), 5);
    EXPECT_EQ(MouseY(), 6);
    CloseInput();
}

} // namespace

namespace {

// Binary mode writes the line ends exactly as given. The stream is a temporary, so the file is
// flushed and closed before the path is returned.
std::string WritePlayback(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(ScratchRoot());
    const std::string path = ScratchRoot() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(PlaybackFromEnvironment, InputStartUpPlaysTheNamedFile) {
    InstallEngineMessageHandler();
    const std::string path = WritePlayback("keys.txt", "5 down KEY_SPACE\n");
    setenv("TALVEX_INPUT", path.c_str(), 1);
    EngineConfig config;
    const bool started = InitInput(nullptr, config);
    // Cleared before the result is asserted, so a failed start can't leave the variable set for
    // later tests.
    unsetenv("TALVEX_INPUT");
    ASSERT_TRUE(started);
    // Nothing starts playback here explicitly: InitInput read the variable and did so.
    // GetQueuedKey waits until the event at 5 arrives.
    EXPECT_EQ(GetQueuedKey(), 58);
    CloseInput();
}

// The parser's error is passed on with the file's name in front, while a file that can't be read
// gets a message of its own. Both make InitInput return false and print to standard error, which
// is captured and compared whole.
TEST(PlaybackFromEnvironment, UnreadableOrBrokenFileFailsInputStartUp) {
    setenv("TALVEX_MESSAGE_BOX", "0", 1);
    const std::string broken = WritePlayback("broken.txt", "10 down UP\n20 down KEYPAD\n");
    const std::string missing = ScratchRoot() + "/no-such-file.txt";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {broken, "Input file " + broken + ", line 2: unknown key 'KEYPAD'\n"},
        {missing, "Could not read the input file " + missing + "\n"},
    };
    for (const auto& c : cases) {
        setenv("TALVEX_INPUT", c.path.c_str(), 1);
        EngineConfig config;
        ::testing::internal::CaptureStderr();
        // Non-fatal checks let the loop reach the unsetenv and CloseInput below even when a case
        // fails, so the next case starts clean.
        EXPECT_FALSE(InitInput(nullptr, config));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        unsetenv("TALVEX_INPUT");
        CloseInput();
    }
}

} // namespace
