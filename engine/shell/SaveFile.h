#pragma once
// A save document opened by a script's OpenFile: read from save/<name> and
// written back there only when the script wrote to it.
#include <string>

#include "startup/ini/IniFile.h"

struct SaveFile {
    std::string path; // "save/" + name
    IniFile document;
    bool written = false;
};
