#pragma once
// Reading a VSP tileset (a 6-bit palette and 16 x 16 tiles of palette
// indices, stored plain or run-length compressed) into a Tileset.
#include "common/Tileset.h"

#include <cstdio>

namespace talvex::tools {

// Reads from the file's position; the file stays open. Bytes past the
// file's end read as 255.
bool ReadVsp(std::FILE* file, Tileset& tileset);

} // namespace talvex::tools
