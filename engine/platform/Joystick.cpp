/*
 * Holds one open SDL joystick and the subsystem start that goes with it in a single static state.
 * Opening fills that state, reading polls it, and closing undoes whatever part of it was reached.
 */
#include "platform/Joystick.h"

#include "platform/SdlSubsystems.h"

#include <SDL.h>

namespace talvex::platform {

namespace {

// SDL reports axes in this range and has no per-device capabilities.
constexpr int kAxisMinimum = -32768;
constexpr int kAxisMaximum = 32767;

struct JoystickState {
    SDL_Joystick* device = nullptr;
    bool subsystemStarted = false;
};
JoystickState joystick;

} // namespace

// The thresholds lie a quarter of the way from the centre to each end. For -32768 to 32767 the
// centre is 0, low is -8192 and high is 8191, so -8192 still gives 0 and -8193 gives -1.
int AxisDirection(int position, int minimum, int maximum) {
    const int centre = (minimum + maximum) / 2;
    const int low = (3 * centre + minimum) / 4;
    const int high = (3 * centre + maximum) / 4;
    if (position < low)
        return -1;
    if (position > high)
        return 1;
    return 0;
}

JoystickOpenResult OpenJoystick() {
    // Ends any earlier start first, so opening again does not leave SDL's count one too high.
    CloseJoystick();
    if (!StartSdlSubsystem(SDL_INIT_JOYSTICK))
        return JoystickOpenResult::NoDevices;
    joystick.subsystemStarted = true;
    if (SDL_NumJoysticks() <= 0) {
        CloseJoystick();
        return JoystickOpenResult::NoDevices;
    }
    joystick.device = SDL_JoystickOpen(0);
    if (!joystick.device)
        joystick.device = SDL_JoystickOpen(1);
    if (!joystick.device) {
        CloseJoystick();
        return JoystickOpenResult::NoneAnswers;
    }
    return JoystickOpenResult::Opened;
}

void CloseJoystick() {
    // The device goes before its subsystem ends. Both fields are reset, so a second call does
    // nothing.
    if (joystick.device)
        SDL_JoystickClose(joystick.device);
    joystick.device = nullptr;
    if (joystick.subsystemStarted)
        EndSdlSubsystem(SDL_INIT_JOYSTICK);
    joystick.subsystemStarted = false;
}

bool IsJoystickOpen() {
    return joystick.device != nullptr;
}

JoystickDirections ReadJoystick() {
    JoystickDirections directions;
    if (!joystick.device)
        return directions;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick.device))
        return directions;
    directions.horizontal =
        AxisDirection(SDL_JoystickGetAxis(joystick.device, 0), kAxisMinimum, kAxisMaximum);
    directions.vertical =
        AxisDirection(SDL_JoystickGetAxis(joystick.device, 1), kAxisMinimum, kAxisMaximum);
    return directions;
}

} // namespace talvex::platform
