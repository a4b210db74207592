// The web build has no joystick or game controller of the engine's own
// yet: input sees none, as natively on a machine without one.
#include "platform/Gamepads.h"
#include "platform/Joystick.h"

namespace talvex::platform {

JoystickOpenResult OpenJoystick() {
    return JoystickOpenResult::NoDevices;
}

void CloseJoystick() {}

bool IsJoystickOpen() {
    return false;
}

JoystickDirections ReadJoystick() {
    return JoystickDirections{};
}

bool StartGamepads() {
    return false;
}

void StopGamepads() {}

} // namespace talvex::platform
