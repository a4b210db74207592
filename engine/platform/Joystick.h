#pragma once

namespace talvex::platform {

// One joystick read through SDL's joystick API: device 0, else device 1.
// Turns the x and y axes into directions with a dead zone around the centre.

struct JoystickDirections {
    int horizontal = 0; // -1 left, 0, +1 right
    int vertical = 0;   // -1 up, 0, +1 down
};

enum class JoystickOpenResult {
    Opened,
    NoDevices,  // the joystick driver knows no device at all
    NoneAnswers // neither device 0 nor device 1 could be opened
};

// Starts SDL's joystick subsystem and opens the device to use.
JoystickOpenResult OpenJoystick();
void CloseJoystick();
bool IsJoystickOpen();
// Reads the current position; a failed read (device gone) is centred.
JoystickDirections ReadJoystick();

// The direction of one axis: -1 below the low threshold, +1 above the high
// one, else 0 (integer arithmetic truncating toward zero).
int AxisDirection(int position, int minimum, int maximum);

} // namespace talvex::platform
