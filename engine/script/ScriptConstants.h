#pragma once
// The constants every script environment starts with, in the order they
// are assigned: colours (made by Color), key codes 1 to 77, person movement
// modes and person commands.
#include <string>
#include <vector>

namespace talvex::script {

struct ScriptConstant {
    std::string name;
    std::string value; // script source assigned to the global property
};

const std::vector<ScriptConstant>& ScriptConstants();

// Defines Color on the global; evaluated before the constants.
extern const char* const ColorPrelude;

} // namespace talvex::script
