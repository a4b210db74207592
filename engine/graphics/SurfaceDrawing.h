#pragma once
// Software drawing on a Surface: points, lines, filled rectangles, circles
// and rotation (SurfaceScreen.h moves surfaces to and from the driver). A drawn
// pixel replaces what was there, alpha included; nothing is blended. Every
// primitive is clipped to the surface pixel by pixel, so any coordinates are
// safe.
#include "common/Surface.h"

namespace talvex::graphics {

// Sets pixel (x, y) when it lies on the surface.
void SetPixel(Surface& surface, int x, int y, RGBA color);
// Both end points included.
void DrawLine(Surface& surface, int x1, int y1, int x2, int y2, RGBA color);
// Pixels with x1 <= x < x2 and y1 <= y < y2.
void FillRectangle(Surface& surface, int x1, int y1, int x2, int y2, RGBA color);
// Midpoint circle of radius |radius|: outline in one colour, inside in the other.
void DrawCircle(Surface& surface, int cx, int cy, int radius, RGBA outline, RGBA fill);
// Turns the picture clockwise by whole degrees about its centre. With
// `resize` the surface grows to the turned picture's bounding box; without,
// the corners are cut off. When the new pixels cannot be allocated nothing
// changes.
void Rotate(Surface& surface, int degrees, bool resize);

} // namespace talvex::graphics
