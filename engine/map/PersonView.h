#pragma once
// A person of the loaded map as scripts may read it.
#include <string>

struct PersonView {
    std::string name;
    int x = 0;
    int y = 0;
    int direction = 0;
};
