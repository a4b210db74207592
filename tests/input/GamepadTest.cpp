// Game controllers as keys, through an SDL virtual controller and the same
// message pump, queue and snapshot the keyboard uses.
#include "input/Input.h"
#include "input/KeyCodes.h"
#include "platform/Window.h"
#include "startup/EngineConfig.h"
#include "startup/Messages.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

using namespace talvex::input;
using namespace talvex::platform;
using namespace talvex::settings;
using namespace talvex::startup;

namespace {

// A virtual controller: SDL maps its buttons and axes in the order of
// SDL_GameControllerButton and SDL_GameControllerAxis.
class VirtualController {
public:
    // A failed attach leaves device_ negative and stick_ null, so Ready() is false. Button and
    // Axis hand stick_ to SDL unchecked, so tests assert Ready() before using either.
    VirtualController() {
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device_ >= 0)
            stick_ = SDL_JoystickOpen(device_);
    }
    ~VirtualController() { Unplug(); }
    bool Ready() const { return stick_ != nullptr; }
    void Button(int button, bool down) {
        SDL_JoystickSetVirtualButton(stick_, button, down ? 1 : 0);
    }
    void Axis(int axis, int value) {
        SDL_JoystickSetVirtualAxis(stick_, axis, static_cast<Sint16>(value));
    }
    // Closes the handle before detaching the device, and resets both members so that a second call
    // does nothing. Tests that unplug by hand rely on this, because the destructor calls it again.
    void Unplug() {
        if (stick_)
            SDL_JoystickClose(stick_);
        stick_ = nullptr;
        if (device_ >= 0)
            SDL_JoystickDetachVirtual(device_);
        device_ = -1;
    }

private:
    int device_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

// Each test gets freshly started input with controllers switched on. A VirtualController local to
// a test body is destroyed before TearDown runs, so the pad is gone before CloseInput.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override { Start(true); }
    void TearDown() override { CloseInput(); }

    void Start(bool gamepad) {
        ASSERT_TRUE(InitWindowSystem());
        InstallEngineMessageHandler();
        EngineConfig config;
        config.gamepad = gamepad;
        ASSERT_TRUE(InitInput(nullptr, config));
        // Key presses still pending from start-up are delivered first and then dropped, so that
        // the exact queue comparisons in the tests begin from an empty queue.
        Settle();
        ClearQueuedKeys();
    }
    // Lets SDL deliver what the controller did, then takes the snapshot.
    static void Settle() {
        // SDL applies a virtual controller's new state only at its next joystick update, so
        // setting a button or axis changes no key until messages are pumped. Several passes give
        // the resulting events time to come through before the snapshot is taken.
        for (int i = 0; i < 16; ++i)
            DispatchPendingMessages();
        RefreshInput();
    }
    // Empties the queue as it reads, so each call returns only the keys queued since the last one.
    // Checking AreKeysLeft first matters because GetQueuedKey waits when the queue is empty.
    static std::vector<int> QueuedKeys() {
        std::vector<int> keys;
        while (AreKeysLeft())
            keys.push_back(GetQueuedKey());
        return keys;
    }
};

TEST_F(GamepadTest, ButtonsActAsTheirKeys) {
    VirtualController pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    Settle();
    struct Case {
        SDL_GameControllerButton button;
        int key; // 0: no key
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, key::Enter},
        {SDL_CONTROLLER_BUTTON_B, key::Escape},
        {SDL_CONTROLLER_BUTTON_X, key::Space},
        {SDL_CONTROLLER_BUTTON_Y, key::Shift},
        {SDL_CONTROLLER_BUTTON_START, key::Enter},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, key::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, key::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, key::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, key::Right},
        {SDL_CONTROLLER_BUTTON_BACK, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
    };
    for (const Case& c : cases) {
        pad.Button(c.button, true);
        Settle();
        if (c.key != 0) {
            EXPECT_TRUE(IsKeyPressed(c.key)) << "button " << c.button;
            // Exactly one entry is expected although Settle pumps many times: a held button queues
            // its key once, without repeats.
            EXPECT_EQ(QueuedKeys(), std::vector<int>{c.key}) << "button " << c.button;
        } else {
            EXPECT_FALSE(IsAnyKeyPressed()) << "button " << c.button;
            EXPECT_FALSE(AreKeysLeft()) << "button " << c.button;
        }
        // The release also separates the cases. A and START both give Enter, and a key that is
        // still held is not queued again by a second input.
        pad.Button(c.button, false);
        Settle();
        EXPECT_FALSE(IsAnyKeyPressed()) << "button " << c.button << " released";
        EXPECT_FALSE(AreKeysLeft());
    }
}

// The cases build on each other, as the stick is not centred between them. What gets queued is
// therefore the change from the previous position: going from (32767, 32767) to (32767, 0) keeps
// Right held, so it is pressed but not queued again, while Down is let go.
TEST_F(GamepadTest, LeftStickActsAsArrowsWithTheJoystickDeadZone) {
    VirtualController pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    Settle();
    struct Case {
        int x, y;
        std::vector<int> pressed;
        std::vector<int> queued;
    } cases[] = {
        {-20000, 0, {key::Left}, {key::Left}},
        {20000, 0, {key::Right}, {key::Right}}, // thrown across: left up, right down
        {8191, -8192, {}, {}},                  // inside the dead zone
        {0, -32768, {key::Up}, {key::Up}},
        {32767, 32767, {key::Right, key::Down}, {key::Right, key::Down}},
        {32767, 0, {key::Right}, {}},
        {0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        Settle();
        // All four arrows are checked in every case, so a direction left stuck from the previous
        // position shows up. The variable may share its name with the namespace, since lookup
        // before :: ignores variables.
        for (int key : {key::Up, key::Right, key::Down, key::Left}) {
            bool expected = std::find(c.pressed.begin(), c.pressed.end(), key) != c.pressed.end();
            EXPECT_EQ(IsKeyPressed(key), expected) << c.x << "," << c.y << " key " << key;
        }
        EXPECT_EQ(QueuedKeys(), c.queued) << c.x << "," << c.y;
    }
    // The right stick and the triggers are no keys.
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Settle();
    EXPECT_FALSE(IsAnyKeyPressed());
    EXPECT_FALSE(AreKeysLeft());
}

TEST_F(GamepadTest, KeyHeldByTwoInputsIsUpOnlyWhenBothLetGo) {
    VirtualController pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    Settle();
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Settle();
    // The D-pad and the stick both press Left, yet only one press is queued.
    EXPECT_EQ(QueuedKeys(), std::vector<int>{key::Left});
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Settle();
    EXPECT_TRUE(IsKeyPressed(key::Left));
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Settle();
    EXPECT_FALSE(IsKeyPressed(key::Left));
}

TEST_F(GamepadTest, ControllersComeAndGoWhileTheEngineRuns) {
    VirtualController first;
    ASSERT_TRUE(first.Ready()) << SDL_GetError();
    Settle();
    first.Button(SDL_CONTROLLER_BUTTON_A, true);
    Settle();
    EXPECT_TRUE(IsKeyPressed(key::Enter));
    // Unplugged while held: the key does not stay down.
    first.Unplug();
    Settle();
    EXPECT_FALSE(IsKeyPressed(key::Enter));
    // The press queued before unplugging is still there, and the forced release adds nothing to
    // the queue.
    EXPECT_EQ(QueuedKeys(), std::vector<int>{key::Enter});

    VirtualController second;
    ASSERT_TRUE(second.Ready()) << SDL_GetError();
    Settle();
    second.Button(SDL_CONTROLLER_BUTTON_B, true);
    Settle();
    EXPECT_TRUE(IsKeyPressed(key::Escape));
    EXPECT_EQ(QueuedKeys(), std::vector<int>{key::Escape});
}

TEST_F(GamepadTest, SwitchedOffControllersAreNoKeys) {
    // SetUp has already started input with controllers on, so that has to be closed before
    // starting again with them off. TearDown closes this second start.
    CloseInput();
    Start(false);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    // With controllers off the engine leaves SDL's controller subsystem unstarted, so the test
    // starts the joystick part itself; a virtual device cannot be attached without it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    VirtualController pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    Settle();
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Settle();
    EXPECT_FALSE(IsAnyKeyPressed());
    EXPECT_FALSE(AreKeysLeft());
    // The device has to go while the joystick subsystem is still up. The destructor's later Unplug
    // then finds nothing to do.
    pad.Unplug();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace
