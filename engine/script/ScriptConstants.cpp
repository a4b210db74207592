#include "script/ScriptConstants.h"

const char* const ColorPrelude =
    "function Color(r, g, b, a) {  if (a == undefined) a = 255;  return { red: r, green: g, "
    "blue: b, alpha: a };}";

namespace {

std::vector<ScriptConstant> MakeConstants() {
    // The leading zeros are octal literals to the script engine, so
    // DarkGrey is 51, 51, 51: games rely on these exact values.
    std::vector<ScriptConstant> constants = {
        {"Black", "Color(000, 000, 000)"},  {"DarkGrey", "Color(063, 063, 063)"},
        {"Grey", "Color(127, 127, 127)"},   {"LightGrey", "Color(191, 191, 191)"},
        {"White", "Color(255, 255, 255)"},  {"Red", "Color(255, 000, 000)"},
        {"Green", "Color(000, 255, 000)"},  {"Blue", "Color(000, 000, 255)"},
        {"Cyan", "Color(000, 255, 255)"},   {"Magenta", "Color(255, 000, 255)"},
        {"Yellow", "Color(255, 255, 000)"},
    };

    std::vector<std::string> keys = {"KEY_ESCAPE"};
    for (int i = 1; i <= 12; ++i)
        keys.push_back("KEY_F" + std::to_string(i));
    keys.push_back("KEY_TILDE");
    for (int i = 0; i <= 9; ++i)
        keys.push_back("KEY_" + std::to_string(i));
    for (const char* name : {"KEY_MINUS", "KEY_EQUALS", "KEY_BACKSPACE", "KEY_TAB"})
        keys.push_back(name);
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.push_back(std::string("KEY_") + c);
    for (const char* name :
         {"KEY_SHIFT",      "KEY_CTRL",      "KEY_ALT",        "KEY_SPACE",    "KEY_OPENBRACE",
          "KEY_CLOSEBRACE", "KEY_SEMICOLON", "KEY_APOSTROPHE", "KEY_COMMA",    "KEY_PERIOD",
          "KEY_SLASH",      "KEY_BACKSLASH", "KEY_ENTER",      "KEY_INSERT",   "KEY_DELETE",
          "KEY_HOME",       "KEY_END",       "KEY_PAGEUP",     "KEY_PAGEDOWN", "KEY_UP",
          "KEY_RIGHT",      "KEY_DOWN",      "KEY_LEFT"})
        keys.push_back(name);
    for (size_t i = 0; i < keys.size(); ++i)
        constants.push_back({keys[i], std::to_string(i + 1)});

    const char* movement[] = {"MOVEMENT_NONE", "MOVEMENT_RANDOM", "MOVEMENT_REPEATED"};
    for (int i = 0; i < 3; ++i)
        constants.push_back({movement[i], std::to_string(i)});

    const char* commands[] = {"WAIT",           "WALK_NORTH", "WALK_NORTHEAST", "WALK_EAST",
                              "WALK_SOUTHEAST", "WALK_SOUTH", "WALK_SOUTHWEST", "WALK_WEST",
                              "WALK_NORTHWEST", "FACE_NORTH", "FACE_NORTHEAST", "FACE_EAST",
                              "FACE_SOUTHEAST", "FACE_SOUTH", "FACE_SOUTHWEST", "FACE_WEST",
                              "FACE_NORTHWEST"};
    for (int i = 0; i < 17; ++i)
        constants.push_back({commands[i], std::to_string(i)});
    return constants;
}

} // namespace

const std::vector<ScriptConstant>& ScriptConstants() {
    static const std::vector<ScriptConstant> constants = MakeConstants();
    return constants;
}
