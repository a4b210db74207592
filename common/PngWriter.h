#pragma once
// Writes RGBA pictures as PNG files (8 bits a channel, with alpha), for
// previews made by the tools and for test fixtures.
#include "common/Color.h"

#include <string>
#include <vector>

namespace talvex {

// Rows top to bottom, width × height pixels. Writes through a temporary
// file, so a failed write leaves nothing at `path`.
bool WritePng(const std::string& path, int width, int height, const std::vector<RGBA>& pixels);

} // namespace talvex
