#pragma once
// Windows virtual-key numbers, the key numbers the engine works in, and the
// translation from SDL key codes.
#include <cstdint>

namespace talvex::platform {

namespace vk {
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12; // Alt
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int F1 = 0x70;
constexpr int F4 = 0x73;
constexpr int F10 = 0x79;
constexpr int F12 = 0x7B;
} // namespace vk

// The virtual key of an SDL key code (SDL_Keycode), 0 for keys without one.
int VirtualKeyFromSdlKey(int32_t sdlKey);

} // namespace talvex::platform
