#pragma once
// Reading a .tst tileset (16 x 16 tiles stored column by column, in RGB
// bytes or VGA palette indices) into a Tileset.
#include "common/Tileset.h"

#include <cstdio>

namespace talvex::tools {

// Reads from the file's position to its end; the file stays open. False
// for a version or pixel type the format does not have.
bool ReadTst(std::FILE* file, Tileset& tileset);

} // namespace talvex::tools
