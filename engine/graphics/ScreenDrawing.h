#pragma once
// Shapes drawn straight on the screen: points, lines, filled, outlined and
// gradient rectangles. Everything goes through DirectBlit, so it blends by
// alpha as images do and stays inside the clipping rectangle; only the part
// inside that rectangle is ever made, however large the shape.
#include "common/Color.h"

namespace talvex::graphics {

void DrawScreenPoint(int x, int y, RGBA color);
// The pixels of the surface line (both ends included), on the screen.
void DrawScreenLine(int x1, int y1, int x2, int y2, RGBA color);
// Nothing for a width or height of zero or below.
void DrawScreenRectangle(int x, int y, int width, int height, RGBA color);
// A frame `thickness` pixels wide inside the rectangle; its corners are
// drawn once. A frame as thick as half the rectangle fills it.
void DrawScreenOutlinedRectangle(int x, int y, int width, int height, RGBA color, int thickness);
// Colours at the corners (top left, top right, bottom right, bottom left),
// mixed across the rectangle, each channel rounded to the nearest.
void DrawScreenGradientRectangle(int x, int y, int width, int height, RGBA topLeft, RGBA topRight,
                                 RGBA bottomRight, RGBA bottomLeft);

} // namespace talvex::graphics
