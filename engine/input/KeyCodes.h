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

constexpr int kKeyCount = 77;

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
