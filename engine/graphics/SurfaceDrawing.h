#pragma once
// Software drawing on a Surface: points, lines, filled rectangles, circles
// and rotation (SurfaceScreen.h moves surfaces to and from the driver). A drawn
// pixel replaces what was there, alpha included; nothing is blended. Every
// primitive is clipped to the surface pixel by pixel, so any coordinates are
// safe.
#include "common/Surface.h"

// Sets pixel (x, y) when it lies on the surface.
void SetPixel(talvex::Surface& surface, int x, int y, talvex::RGBA color);
// Both end points included.
void DrawLine(talvex::Surface& surface, int x1, int y1, int x2, int y2, talvex::RGBA color);
// Pixels with x1 <= x < x2 and y1 <= y < y2.
void FillRectangle(talvex::Surface& surface, int x1, int y1, int x2, int y2, talvex::RGBA color);
// Midpoint circle of radius |radius|: outline in one colour, inside in the other.
void DrawCircle(talvex::Surface& surface, int cx, int cy, int radius, talvex::RGBA outline,
                talvex::RGBA fill);
// Turns the picture clockwise by whole degrees about its centre. With
// `resize` the surface grows to the turned picture's bounding box; without,
// the corners are cut off. When the new pixels cannot be allocated nothing
// changes.
void Rotate(talvex::Surface& surface, int degrees, bool resize);
