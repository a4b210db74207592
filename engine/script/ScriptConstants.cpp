#include "script/ScriptConstants.h"

#include "common/PersonNames.h"
#include "input/KeyCodes.h"

namespace talvex::script {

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
    for (const input::KeyInfo& key : input::kKeys)
        constants.push_back({std::string("KEY_") + key.name, std::to_string(key.code)});

    // Movement modes and commands from the names the map engine and the
    // tools share.
    for (int i = 0; i < MovementModeCount; ++i)
        constants.push_back({MovementConstantName(i), std::to_string(i)});
    for (int i = 0; i < CommandCount; ++i)
        constants.push_back({CommandConstantName(i), std::to_string(i)});
    return constants;
}

} // namespace

const std::vector<ScriptConstant>& ScriptConstants() {
    static const std::vector<ScriptConstant> constants = MakeConstants();
    return constants;
}

} // namespace talvex::script
