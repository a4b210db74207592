#pragma once
// Moving a Surface to and from the video driver: drawing it on the screen,
// turning a copy into a driver image, and grabbing a screen rectangle.
#include "common/Surface.h"
#include "graphics/VideoDriver.h"

namespace talvex::graphics {

// Draws the surface on the screen with its top-left at (x, y), blended.
void BlitSurface(const Surface& surface, int x, int y);
// A driver image holding a copy of the pixels; nullptr for an empty surface
// or when the driver refuses.
video::Image CreateSurfaceImage(const Surface& surface);
// Copies a screen rectangle into a new surface. A side of zero or below, or
// above MaxSurfaceSide, gives an empty surface; pixels the driver could not
// grab stay transparent black.
Surface GrabSurface(int x, int y, int width, int height);

} // namespace talvex::graphics
