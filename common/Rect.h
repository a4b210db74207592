#pragma once
// Screen and map geometry: points, sizes and rectangles in int, with the
// edges a rectangle's sums reach computed in 64 bits, so that no position or
// size a script passes (INT_MIN, INT_MAX, negative sizes) wraps round.
// Trivially copyable and constexpr, for the compositor's and the map
// renderer's inner paths.
#include <algorithm>
#include <cstdint>

namespace talvex {

struct Point {
    int x = 0;
    int y = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

// A rectangle by its top-left corner and size; a size of zero or less
// holds no pixel.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // Exclusive edges; 64-bit because x + width may leave int.
    constexpr int64_t Right() const { return int64_t{x} + width; }
    constexpr int64_t Bottom() const { return int64_t{y} + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr Point Origin() const { return Point{x, y}; }
    // True when `inner` lies wholly inside (an empty `inner` too, where it
    // is placed inside).
    constexpr bool Contains(const Rect& inner) const {
        return inner.x >= x && inner.y >= y && inner.Right() <= Right() &&
               inner.Bottom() <= Bottom();
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

// The rectangle from the edges, which must fit in int.
constexpr Rect RectFromEdges(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top)};
}

// The part of `area` inside `bounds` (whose own edges must fit in int). An
// empty result has size 0 × 0 and lies inside `bounds`: at the overlap's
// top-left, pulled back onto `bounds` where it fell past its right or
// bottom edge. An empty `bounds` gives an empty result.
constexpr Rect Intersect(const Rect& area, const Rect& bounds) {
    const int64_t left = std::max<int64_t>(area.x, bounds.x);
    const int64_t top = std::max<int64_t>(area.y, bounds.y);
    const int64_t right = std::min(area.Right(), bounds.Right());
    const int64_t bottom = std::min(area.Bottom(), bounds.Bottom());
    if (right <= left || bottom <= top)
        return Rect{static_cast<int>(std::min(left, bounds.Right())),
                    static_cast<int>(std::min(top, bounds.Bottom())), 0, 0};
    return RectFromEdges(left, top, right, bottom);
}

// The part of a picture of `size` drawn with its top-left at `at` that
// lies inside `bounds`: where on the screen, and from where in the picture.
struct ClippedArea {
    Point source;
    Rect target;
};

// False when nothing of the picture is inside `bounds`.
constexpr bool ClipArea(const Rect& area, const Rect& bounds, ClippedArea& out) {
    const Rect target = Intersect(area, bounds);
    if (target.IsEmpty())
        return false;
    out.source = Point{static_cast<int>(int64_t{target.x} - area.x),
                       static_cast<int>(int64_t{target.y} - area.y)};
    out.target = target;
    return true;
}

} // namespace talvex
