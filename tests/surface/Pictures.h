#pragma once
// Small pictures written as text for the surface tests: one character per
// pixel, '.' transparent black, other characters mapped to colours.
#include "common/Surface.h"

#include <string>
#include <vector>

namespace talvex::test {

using Picture = std::vector<std::string>;

// 'o' opaque white, '#' a translucent fill, 'r' opaque red, 'a'..'z' distinct
// opaque colours; '.' transparent black.
RGBA ColorOf(char c);
Surface SurfaceOf(const Picture& picture);
// '?' for a colour with no character.
Picture PictureOf(const Surface& surface);

} // namespace talvex::test
