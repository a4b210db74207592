#pragma once
// Full paths of the system resources, made once by the launcher from
// system/system.ini and lent to every game it runs.
#include <string>

namespace talvex::shell {

struct SystemPaths {
    std::string font;
    std::string windowStyle;
    std::string arrow;
    std::string upArrow;
    std::string downArrow;
    // Where games whose own folder cannot be written keep their saves, one
    // folder per game below it; empty: saves stay in the game's save/ only.
    std::string saveRoot;
};

} // namespace talvex::shell
