#include "script/ScriptConstants.h"

#include "input/KeyCodes.h"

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

    // Key codes 1 to 77 from the one key table the input module uses.
    for (const KeyInfo& key : kKeys)
        constants.push_back({std::string("KEY_") + key.name, std::to_string(key.code)});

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
