#pragma once
// The line walk that surface and screen lines share: both end points
// included, stepping along the longer axis, on an area of width × height
// pixels from (0, 0); steps off the area are skipped without being walked.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace talvex::graphics {

inline int LineSign(int64_t value) {
    return (value > 0) - (value < 0);
}

// The steps k in [0, count) whose coordinate start + step * k lies in
// [0, size); false when there are none.
inline bool VisibleSteps(int64_t start, int step, int64_t count, int size, int64_t& first,
                         int64_t& last) {
    first = 0;
    last = count - 1;
    if (step > 0) {
        first = std::max(first, -start);
        last = std::min(last, size - 1 - start);
    } else if (step < 0) {
        first = std::max(first, start - (size - 1));
        last = std::min(last, start);
    } else if (start < 0 || start >= size) {
        return false;
    }
    return first <= last;
}

// Steps along the longer axis one pixel at a time and moves the other axis
// when the error term overflows. Steps that fall off the surface along the
// longer axis are skipped; the error term of the first visible step follows
// in closed form (after k steps it has carried (e0 + k * minor) / major
// times), so the pixels are exactly those of the full walk.
template <class PlotFn>
void WalkLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int width, int height, PlotFn plot) {
    if (std::max(x1, x2) < 0 || std::max(y1, y2) < 0 || std::min(x1, x2) >= width ||
        std::min(y1, y2) >= height)
        return;
    int64_t nx = std::llabs(x2 - x1) + 1;
    int64_t ny = std::llabs(y2 - y1) + 1;
    int sx = LineSign(x2 - x1);
    int sy = LineSign(y2 - y1);
    bool alongX = nx >= ny;
    int64_t major = alongX ? nx : ny;
    int64_t minor = alongX ? ny : nx;
    int64_t first, last;
    if (alongX ? !VisibleSteps(x1, sx, nx, width, first, last)
               : !VisibleSteps(y1, sy, ny, height, first, last))
        return;
    // The product needs up to 67 bits for circle spans.
    unsigned __int128 total =
        static_cast<unsigned __int128>(minor / 2) + static_cast<unsigned __int128>(first) * minor;
    int64_t carries = static_cast<int64_t>(total / major);
    int64_t e = static_cast<int64_t>(total % major);
    int64_t x = alongX ? x1 + sx * first : x1 + sx * carries;
    int64_t y = alongX ? y1 + sy * carries : y1 + sy * first;
    for (int64_t k = first; k <= last; ++k) {
        plot(x, y);
        e += minor;
        if (alongX) {
            if (e >= major) {
                e -= major;
                y += sy;
            }
            x += sx;
        } else {
            if (e >= major) {
                e -= major;
                x += sx;
            }
            y += sy;
        }
    }
}

} // namespace talvex::graphics
