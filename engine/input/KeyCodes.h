#pragma once
// The engine's key codes (the KEY_* script constants, 1 to 77) with their
// names and the Windows virtual keys they stand for. One table serves the
// input module, the script constants and the input playback file.
#include <array>
#include <string>

namespace talvex::input {

struct KeyInfo {
    int code;         // engine key code, 1..77
    const char* name; // constant name without the KEY_ prefix, e.g. "ESCAPE"
    int virtualKey;   // Windows virtual-key number
};

// The key codes by name, for engine code (scripts have the KEY_* constants,
// made from kKeys): key::Escape is 1, key::F5 is 6, key::Left is 77.
namespace key {
enum : int {
    Escape = 1,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Tilde,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Minus,
    Equals,
    Backspace,
    Tab,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Shift,
    Ctrl,
    Alt,
    Space,
    OpenBrace,
    CloseBrace,
    Semicolon,
    Apostrophe,
    Comma,
    Period,
    Slash,
    Backslash,
    Enter,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Right,
    Down,
    Left,
};
} // namespace key

constexpr int kKeyCount = key::Left;

// All keys in code order (kKeys[i].code == i + 1).
extern const std::array<KeyInfo, kKeyCount> kKeys;

// Engine key code to virtual key; 0 for codes without a key (0, 78..255,
// and anything outside 0..255).
int KeyCodeTable(int code);
// The first engine code whose virtual key is `virtualKey` (0 for 0), or -1.
int KeyCodeForVirtualKey(int virtualKey);
// "ESCAPE" for 1; null for codes without a key.
const char* KeyName(int code);
// The code of a name, with or without the KEY_ prefix, in any case; 0 if unknown.
int KeyCodeByName(const std::string& name);

} // namespace talvex::input
