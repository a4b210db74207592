#pragma once

namespace talvex::input {

// What input starts with: [Input] in engine.ini.

struct InputSettings {
    bool joystick = false; // [Input] Joystick
    bool gamepad = true;   // [Input] Gamepad: game controllers act as keys
};

} // namespace talvex::input
