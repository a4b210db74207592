/*
 * Translates between engine key codes, key names and Windows virtual-key numbers, all from one
 * constant table. Lookups by code index the table directly, while lookups by name or virtual key
 * search it from the front and return the code stored in the row.
 */
#include "input/KeyCodes.h"

#include <cctype>

namespace talvex::input {

// Row order matters: KeyCodeTable and KeyName read row code - 1, so the row at index i must hold
// code i + 1, or they would disagree with the searches. Names must be upper case, because
// KeyCodeByName converts only its argument.
const std::array<KeyInfo, kKeyCount> kKeys = {{
    {key::Escape, "ESCAPE", 27},
    {key::F1, "F1", 112},
    {key::F2, "F2", 113},
    {key::F3, "F3", 114},
    {key::F4, "F4", 115},
    {key::F5, "F5", 116},
    {key::F6, "F6", 117},
    {key::F7, "F7", 118},
    {key::F8, "F8", 119},
    {key::F9, "F9", 120},
    {key::F10, "F10", 121},
    {key::F11, "F11", 122},
    {key::F12, "F12", 123},
    {key::Tilde, "TILDE", 192},
    {key::Digit0, "0", 48},
    {key::Digit1, "1", 49},
    {key::Digit2, "2", 50},
    {key::Digit3, "3", 51},
    {key::Digit4, "4", 52},
    {key::Digit5, "5", 53},
    {key::Digit6, "6", 54},
    {key::Digit7, "7", 55},
    {key::Digit8, "8", 56},
    {key::Digit9, "9", 57},
    {key::Minus, "MINUS", 189},
    {key::Equals, "EQUALS", 187},
    {key::Backspace, "BACKSPACE", 8},
    {key::Tab, "TAB", 9},
    {key::A, "A", 65},
    {key::B, "B", 66},
    {key::C, "C", 67},
    {key::D, "D", 68},
    {key::E, "E", 69},
    {key::F, "F", 70},
    {key::G, "G", 71},
    {key::H, "H", 72},
    {key::I, "I", 73},
    {key::J, "J", 74},
    {key::K, "K", 75},
    {key::L, "L", 76},
    {key::M, "M", 77},
    {key::N, "N", 78},
    {key::O, "O", 79},
    {key::P, "P", 80},
    {key::Q, "Q", 81},
    {key::R, "R", 82},
    {key::S, "S", 83},
    {key::T, "T", 84},
    {key::U, "U", 85},
    {key::V, "V", 86},
    {key::W, "W", 87},
    {key::X, "X", 88},
    {key::Y, "Y", 89},
    {key::Z, "Z", 90},
    {key::Shift, "SHIFT", 16},
    {key::Ctrl, "CTRL", 17},
    {key::Alt, "ALT", 18},
    {key::Space, "SPACE", 32},
    {key::OpenBrace, "OPENBRACE", 219},
    {key::CloseBrace, "CLOSEBRACE", 221},
    {key::Semicolon, "SEMICOLON", 186},
    {key::Apostrophe, "APOSTROPHE", 222},
    {key::Comma, "COMMA", 188},
    {key::Period, "PERIOD", 190},
    {key::Slash, "SLASH", 191},
    {key::Backslash, "BACKSLASH", 220},
    {key::Enter, "ENTER", 13},
    {key::Insert, "INSERT", 45},
    {key::Delete, "DELETE", 46},
    {key::Home, "HOME", 36},
    {key::End, "END", 35},
    {key::PageUp, "PAGEUP", 33},
    {key::PageDown, "PAGEDOWN", 34},
    {key::Up, "UP", 38},
    {key::Right, "RIGHT", 39},
    {key::Down, "DOWN", 40},
    {key::Left, "LEFT", 37},
}};

int KeyCodeTable(int code) {
    // Codes without a row are expected, as when IsAnyKeyPressed tries 0 to 255, and give 0. Code 1
    // reads row 0, Escape, and gives 27.
    if (code < 1 || code > kKeyCount)
        return 0;
    return kKeys[code - 1].virtualKey;
}

int KeyCodeForVirtualKey(int virtualKey) {
    // Code 0 holds virtual key 0, so a key-down of 0 comes back as 0.
    if (virtualKey == 0)
        return 0;
    for (const KeyInfo& key : kKeys)
        if (key.virtualKey == virtualKey)
            return key.code;
    // Tells a key without an engine code, such as 96, from virtual key 0. KeyCodeTable turns -1
    // back into 0.
    return -1;
}

const char* KeyName(int code) {
    if (code < 1 || code > kKeyCount)
        return nullptr;
    return kKeys[code - 1].name;
}

int KeyCodeByName(const std::string& name) {
    std::string upper;
    for (char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Runs after the upper-casing, so key_enter works too; compare accepts names shorter than four
    // characters.
    if (upper.compare(0, 4, "KEY_") == 0)
        upper.erase(0, 4);
    for (const KeyInfo& key : kKeys)
        if (upper == key.name)
            return key.code;
    // 0 can mean not found because codes start at 1; the name "0" gives key::Digit0 instead.
    return 0;
}

} // namespace talvex::input
