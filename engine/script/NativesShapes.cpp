// Natives that draw shapes straight on the screen: Point, Line, Rectangle,
// OutlinedRectangle and GradientRectangle. Like the other screen drawing
// they keep to the clipping rectangle and are skipped on frames the frame
// rate drops.
#include "graphics/ScreenDrawing.h"
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"

#include <optional>

namespace talvex::script {

namespace {

void Point(NativeCall&, int x, int y, RGBA color) {
    graphics::DrawScreenPoint(x, y, color);
}

void Line(NativeCall&, int x1, int y1, int x2, int y2, RGBA color) {
    graphics::DrawScreenLine(x1, y1, x2, y2, color);
}

void Rectangle(NativeCall&, int x, int y, int width, int height, RGBA color) {
    graphics::DrawScreenRectangle(x, y, width, height, color);
}

void OutlinedRectangle(NativeCall&, int x, int y, int width, int height, RGBA color,
                       std::optional<int> thickness) {
    graphics::DrawScreenOutlinedRectangle(x, y, width, height, color, thickness.value_or(1));
}

void GradientRectangle(NativeCall&, int x, int y, int width, int height, RGBA topLeft,
                       RGBA topRight, RGBA bottomRight, RGBA bottomLeft) {
    graphics::DrawScreenGradientRectangle(x, y, width, height, topLeft, topRight, bottomRight,
                                          bottomLeft);
}

const NativeSpec ShapeNatives[] = {
    TALVEX_NATIVE("Point", Point, Frame::Draws),
    TALVEX_NATIVE("Line", Line, Frame::Draws),
    TALVEX_NATIVE("Rectangle", Rectangle, Frame::Draws),
    TALVEX_NATIVE("OutlinedRectangle", OutlinedRectangle, Frame::Draws),
    TALVEX_NATIVE("GradientRectangle", GradientRectangle, Frame::Draws),
    TALVEX_NATIVES_END,
};

} // namespace

bool DefineShapeNatives(NativeScope& scope) {
    return DefineNatives(scope, ShapeNatives);
}

} // namespace talvex::script
