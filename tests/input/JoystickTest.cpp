// The joystick through an SDL virtual device: directions, dead zone, and
// the start-up failures.
#include "platform/Joystick.h"

#include "input/Input.h"
#include "startup/EngineConfig.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace talvex::input;
using namespace talvex::platform;
using namespace talvex::settings;

namespace {

// Cases come in pairs around a threshold: the last position still at rest, then the first that
// counts as a push. In SDL's range a quarter of the lower half is 32768 / 4 = 8192, so -8192 gives
// 0 and -8193 gives -1. In 0..65535 the lower pair is 24575 and 24574, so the centre comes from
// the range and is not taken as 0.
TEST(JoystickAxis, DeadZoneIsAQuarterOfEachHalfRange) {
    struct Case {
        int position, minimum, maximum, direction;
    } cases[] = {
        // SDL's range: centre 0, thresholds -8192 and 8191.
        {0, -32768, 32767, 0},
        {-8192, -32768, 32767, 0},
        {-8193, -32768, 32767, -1},
        {8191, -32768, 32767, 0},
        {8192, -32768, 32767, 1},
        {-32768, -32768, 32767, -1},
        {32767, -32768, 32767, 1},
        // An unsigned range: centre 32767, thresholds 24575 and 32767 + 16383.
        {24575, 0, 65535, 0},
        {24574, 0, 65535, -1},
        {40959, 0, 65535, 0},
        {40960, 0, 65535, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AxisDirection(c.position, c.minimum, c.maximum), c.direction)
            << c.position << " in " << c.minimum << ".." << c.maximum;
}

// Attaches a virtual stick before InitInput, because joystick start-up fails when it finds no
// device. The fixture keeps its own open handle to move the axes, while the engine reads the
// device through its normal input path.
class VirtualJoystick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // Two axes, no buttons and no hats; the result is a device index, negative on failure.
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 0, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(stick_, nullptr);
        EngineConfig config;
        config.joystick = true;
        config.gamepad = false; // the joystick alone, which never queues keys
        ASSERT_TRUE(InitInput(nullptr, config));
    }
    // Also runs after a failed ASSERT in SetUp, so the handle and index are checked against their
    // starting values. Input closes first, then the handle, then the device, and the subsystem
    // last.
    void TearDown() override {
        CloseInput();
        if (stick_)
            SDL_JoystickClose(stick_);
        if (device_ >= 0)
            SDL_JoystickDetachVirtual(device_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // SDL applies virtual axis values at its next joystick update, so the refresh must come before
    // a test reads the keys. Both values must fit a Sint16.
    void Push(int x, int y) {
        SDL_JoystickSetVirtualAxis(stick_, 0, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(stick_, 1, static_cast<Sint16>(y));
        RefreshInput();
    }
    int device_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

// Negative y is up. No rest comes between the cases, so each one also checks that the directions
// of the case before are released. The last pushes both axes and expects two keys at once.
TEST_F(VirtualJoystick, DirectionsActAsArrowKeys) {
    struct Case {
        int x, y;
        bool up, right, down, left;
    } cases[] = {
        {0, 0, false, false, false, false},        {-20000, 0, false, false, false, true},
        {20000, 0, false, true, false, false},     {0, -20000, true, false, false, false},
        {0, 20000, false, false, true, false},     {-8192, 8191, false, false, false, false},
        {32767, -32768, true, true, false, false},
    };
    for (const Case& c : cases) {
        Push(c.x, c.y);
        // Codes 74 to 77 are UP, RIGHT, DOWN and LEFT in the engine's key table.
        EXPECT_EQ(IsKeyPressed(74), c.up) << c.x << "," << c.y;
        EXPECT_EQ(IsKeyPressed(75), c.right) << c.x << "," << c.y;
        EXPECT_EQ(IsKeyPressed(76), c.down) << c.x << "," << c.y;
        EXPECT_EQ(IsKeyPressed(77), c.left) << c.x << "," << c.y;
    }
}

TEST_F(VirtualJoystick, PushedStickIsAnyKeyButQueuesNothing) {
    Push(-20000, 0);
    EXPECT_TRUE(IsAnyKeyPressed());
    EXPECT_FALSE(AreKeysLeft());
    Push(0, 0);
    EXPECT_FALSE(IsAnyKeyPressed());
}

// Attaches no virtual device, so it relies on the machine having no joystick of its own.
TEST(JoystickStartUp, NoDeviceFailsWithItsMessage) {
    EngineConfig config;
    config.joystick = true;
    setenv("TALVEX_MESSAGE_BOX", "0", 1); // standard error only, no window
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(InitInput(nullptr, config));
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Joystick driver does not support any joysticks.  Disable joystick "
                         "support in setup.exe"),
              std::string::npos)
        << shown;
    CloseInput();
}

TEST(JoystickStartUp, SwitchedOffTouchesNoJoystick) {
    EngineConfig config;
    config.joystick = false;
    config.gamepad = false; // controllers would start the joystick subsystem
    ASSERT_TRUE(InitInput(nullptr, config));
    // SDL counts subsystem starts, so this also needs earlier tests to have balanced theirs.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    CloseInput();
}

} // namespace
