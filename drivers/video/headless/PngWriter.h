#pragma once
// Writes an RGBA picture as an 8-bit RGBA PNG file.
#include "common/Color.h"

#include <string>

namespace talvex::drivers {

bool WritePng(const std::string& path, int width, int height, const RGBA* pixels);

} // namespace talvex::drivers
