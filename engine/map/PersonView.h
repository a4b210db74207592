#pragma once
// A person of the loaded map as scripts may read it.
#include <string>

namespace talvex::map {

struct PersonView {
    std::string name;
    int x = 0;
    int y = 0;
    int layer = 0;
    int direction = 0;
};

} // namespace talvex::map
