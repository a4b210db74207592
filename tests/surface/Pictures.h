#pragma once
// Small pictures written as text for the surface tests: one character per
// pixel, '.' transparent black, other characters mapped to colours.
#include "common/Surface.h"

#include <string>
#include <vector>

using Picture = std::vector<std::string>;

// 'o' opaque white, '#' a translucent fill, 'r' opaque red, 'a'..'z' distinct
// opaque colours; '.' transparent black.
talvex::RGBA ColorOf(char c);
talvex::Surface SurfaceOf(const Picture& picture);
// '?' for a colour with no character.
Picture PictureOf(const talvex::Surface& surface);
