#pragma once
// A save document opened by a script's OpenFile: read from save/<name> and
// written back there only when the script wrote to it.
#include "startup/ini/IniFile.h"

#include <string>

struct SaveFile {
    std::string path; // "save/" + name
    IniFile document;
    bool written = false;
};
