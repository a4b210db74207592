#include "graphics/SurfaceDrawing.h"

#include "graphics/LineSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace talvex::graphics {

namespace {

// Circles reach up to twice the int range, so the shared code works on
// 64-bit coordinates.
void Plot(Surface& surface, int64_t x, int64_t y, RGBA color) {
    if (x >= 0 && y >= 0 && x < surface.Width() && y < surface.Height())
        surface.At(static_cast<int>(x), static_cast<int>(y)) = color;
}

void Line(Surface& surface, int64_t x1, int64_t y1, int64_t x2, int64_t y2, RGBA color) {
    WalkLine(x1, y1, x2, y2, surface.Width(), surface.Height(),
             [&](int64_t x, int64_t y) { Plot(surface, x, y, color); });
}

// The circle walk below holds, at column X, the largest Y with
// X² + Y² − Y < r², as long as it stays at least two rows above the
// diagonal (each step then lowers Y by at most what the bound does). This
// lets it jump over steps that draw nothing instead of walking a huge
// radius one column at a time.
int64_t WalkRow(int64_t r, int64_t X) {
    int64_t bound = r * r - X * X;
    if (bound <= 0)
        return 0;
    int64_t y = static_cast<int64_t>((1 + std::sqrt(1.0 + 4.0 * static_cast<double>(bound))) / 2);
    while (y > 0 && y * (y - 1) >= bound)
        --y;
    while ((y + 1) * y < bound)
        ++y;
    return y;
}

// The first column X at which the walk's row is at most `row` (row >= 0).
int64_t FirstColumnAtOrBelow(int64_t r, int64_t row) {
    int64_t target = r * r - row * (row + 1);
    if (target <= 0)
        return 0;
    int64_t x = static_cast<int64_t>(std::sqrt(static_cast<double>(target)));
    while (x * x < target)
        ++x;
    while (x > 0 && (x - 1) * (x - 1) >= target)
        --x;
    return x;
}

bool ClosedFormHolds(int64_t r, int64_t X) {
    return X == 0 || WalkRow(r, X - 1) >= X + 1;
}

bool Within(int64_t value, int64_t size) {
    return value >= 0 && value < size;
}

// For a step of the circle walk at (X, Y) that draws on no row of the
// surface: the column of the next step that may, or -1 when none will. The
// steps draw on rows cy ± X, cy ± Y and cy ± (Y - 1).
int64_t NextVisibleColumn(int64_t r, int64_t cy, int64_t height, int64_t X, int64_t Y) {
    int64_t next = -1;
    auto consider = [&next](int64_t column) {
        if (next < 0 || column < next)
            next = column;
    };
    // Rows cy - X and cy + X reach the surface at these columns.
    for (int64_t first : {cy - height + 1, -cy})
        if (first > X)
            consider(first);
    // Rows cy ± Y and cy ± (Y - 1) reach it once Y falls to these rows.
    for (int64_t row : {cy, height - 1 - cy, cy + 1, height - cy})
        if (row >= 0 && row < Y)
            consider(std::max(X + 1, FirstColumnAtOrBelow(r, row)));
    return next;
}

} // namespace

void SetPixel(Surface& surface, int x, int y, RGBA color) {
    Plot(surface, x, y, color);
}

void DrawLine(Surface& surface, int x1, int y1, int x2, int y2, RGBA color) {
    Line(surface, x1, y1, x2, y2, color);
}

void FillRectangle(Surface& surface, int x1, int y1, int x2, int y2, RGBA color) {
    // Limiting the bounds to the surface sets the same pixels as testing each.
    int left = std::max(x1, 0);
    int top = std::max(y1, 0);
    int right = std::min(x2, surface.Width());
    int bottom = std::min(y2, surface.Height());
    for (int x = left; x < right; ++x)
        for (int y = top; y < bottom; ++y)
            surface.At(x, y) = color;
}

void DrawCircle(Surface& surface, int cx, int cy, int radius, RGBA outline, RGBA fill) {
    int64_t r = std::llabs(static_cast<int64_t>(radius));
    int64_t x0 = cx;
    int64_t y0 = cy;
    int64_t width = surface.Width();
    int64_t height = surface.Height();
    // Nothing of a circle whose bounding box misses the surface is visible.
    if (x0 + r < 0 || y0 + r < 0 || x0 - r >= width || y0 - r >= height)
        return;
    int64_t X = 0, Y = r, d = 1 - r, dE = 3, dSE = 5 - 2 * r;
    while (X <= Y) {
        // This step and all later ones draw on rows between cy - Y and
        // cy - X or between cy + X and cy + Y, and on columns between
        // cx - Y and cx + Y; once those miss the surface nothing more shows.
        bool rowsAbove = y0 - X < 0 || y0 - Y >= height;
        bool rowsBelow = y0 + Y < 0 || y0 + X >= height;
        if ((rowsAbove && rowsBelow) || x0 + Y < 0 || x0 - Y >= width)
            break;
        if (r > 1 && !Within(y0 - X, height) && !Within(y0 + X, height) &&
            !Within(y0 - Y, height) && !Within(y0 + Y, height) && !Within(y0 - Y + 1, height) &&
            !Within(y0 + Y - 1, height)) {
            int64_t next = NextVisibleColumn(r, y0, height, X, Y);
            if (next < 0)
                break;
            // Go as far towards it as the closed form allows; near the
            // diagonal only a step or two remain and are walked.
            int64_t low = X + 1, high = next;
            while (low < high) {
                int64_t middle = low + (high - low + 1) / 2;
                if (ClosedFormHolds(r, middle))
                    low = middle;
                else
                    high = middle - 1;
            }
            if (low > X + 1 || (low == X + 1 && ClosedFormHolds(r, low))) {
                X = low;
                Y = WalkRow(r, X);
                d = (X + 1) * (X + 1) + Y * Y - Y - r * r;
                dE = 2 * X + 3;
                dSE = 2 * X - 2 * Y + 5;
                continue;
            }
        }
        Plot(surface, x0 + X, y0 + Y, outline);
        Line(surface, x0 - Y + 1, y0 - X, x0 + Y - 1, y0 - X, fill);
        if (X != 0) {
            Plot(surface, x0 - X, y0 + Y, outline);
            Line(surface, x0 - Y + 1, y0 + X, x0 + Y - 1, y0 + X, fill);
        }
        if (Y != 0) {
            Plot(surface, x0 + X, y0 - Y, outline);
            if (X != 0)
                Plot(surface, x0 - X, y0 - Y, outline);
        }
        if (X != Y) {
            Plot(surface, x0 + Y, y0 + X, outline);
            if (X != 0)
                Plot(surface, x0 + Y, y0 - X, outline);
            if (Y != 0)
                Plot(surface, x0 - Y, y0 + X, outline);
            if (X != 0 && Y != 0)
                Plot(surface, x0 - Y, y0 - X, outline);
        }
        if (d < 0) {
            d += dE;
            dE += 2;
            dSE += 2;
        } else {
            if (X != Y) {
                Line(surface, x0 - X, y0 - Y + 1, x0 + X, y0 - Y + 1, fill);
                if (Y != 0)
                    Line(surface, x0 - X, y0 + Y - 1, x0 + X, y0 + Y - 1, fill);
            }
            d += dSE;
            dE += 2;
            dSE += 4;
            Y -= 1;
        }
        X += 1;
    }
}

void Rotate(Surface& surface, int degrees, bool resize) {
    if (surface.Empty())
        return;
    // A full turn counts as 6.28, not 2π, so a turn by 0 degrees is in
    // fact a turn by a fraction of a degree; games' pictures depend on it.
    double angle = (360 - (degrees % 360)) * 6.28 / 360;
    double sinA = std::sin(angle);
    double cosA = std::cos(angle);
    int w = surface.Width();
    int h = surface.Height();
    int newWidth = w;
    int newHeight = h;
    double ox = 0;
    double oy = 0;
    if (resize) {
        const double corners[3][2] = {{double(w), 0}, {0, double(h)}, {double(w), double(h)}};
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const auto& corner : corners) {
            double x = corner[0] * cosA - corner[1] * sinA;
            double y = corner[0] * sinA + corner[1] * cosA;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        double dx = (maxX - minX) - w;
        double dy = (maxY - minY) - h;
        newWidth = w + static_cast<int>(std::trunc(dx));
        newHeight = h + static_cast<int>(std::trunc(dy));
        ox = dx / 2;
        oy = dy / 2;
    }
    // Refused sizes and failed allocations both leave an empty result.
    Surface rotated(newWidth, newHeight);
    if (rotated.Empty())
        return;
    int halfW = w / 2;
    int halfH = h / 2;
    for (int i = 0; i < newHeight; ++i) {
        double Y = i - halfH - oy;
        for (int j = 0; j < newWidth; ++j) {
            double X = j - halfW - ox;
            double sx = X * cosA - Y * sinA + halfW;
            double sy = X * sinA + Y * cosA + halfH;
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                rotated.At(j, i) = surface.At(static_cast<int>(sx), static_cast<int>(sy));
        }
    }
    // Assigns the base part only: a derived picture keeps its own data.
    surface = std::move(rotated);
}

} // namespace talvex::graphics
