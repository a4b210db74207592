// The drawing primitives' exact pixels, clipping at the edges and with
// extreme coordinates, and rotation with its 6.28-radian turn.
#include "Pictures.h"
#include "graphics/SurfaceDrawing.h"

#include <climits>
#include <gtest/gtest.h>
#include <random>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::test;

namespace {

const RGBA Pen = ColorOf('o');
const RGBA Brush = ColorOf('#');

Picture Blank(int width, int height) {
    return Picture(height, std::string(width, '.'));
}

// The window of `big` with its top-left at (left, top).
Picture Window(const Surface& big, int left, int top, int width, int height) {
    Surface window(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            window.At(x, y) = big.At(left + x, top + y);
    return PictureOf(window);
}

TEST(SurfaceDrawing, SetPixelSetsOnlyPointsOnTheSurface) {
    Surface surface(3, 2);
    SetPixel(surface, 2, 1, Pen);
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT_MIN, INT_MAX}})
        SetPixel(surface, x, y, ColorOf('r'));
    EXPECT_EQ(PictureOf(surface), (Picture{"...", "..o"}));
    // Alpha is replaced, not blended.
    SetPixel(surface, 2, 1, RGBA{});
    EXPECT_EQ(PictureOf(surface), Blank(3, 2));
}

TEST(SurfaceDrawing, LinesSetTheWalkedPixels) {
    struct Case {
        int x1, y1, x2, y2;
        Picture expected;
    };
    const Case cases[] = {
        {0, 0, 3, 1, {"oo....", "..oo..", "......", "......"}},
        {3, 1, 0, 0, {"oo....", "..oo..", "......", "......"}},
        // Drawn from the other end, the rounding moves the middle pixel.
        {0, 0, 2, 1, {"o.....", ".oo...", "......", "......"}},
        {2, 1, 0, 0, {"oo....", "..o...", "......", "......"}},
        {0, 0, 1, 3, {"o.....", "o.....", ".o....", ".o...."}},
        {0, 3, 4, 0, {"....o.", "..oo..", ".o....", "o....."}},
        {2, 2, 2, 2, {"......", "......", "..o...", "......"}},
        {5, 0, 5, 3, {".....o", ".....o", ".....o", ".....o"}},
        // Both ends outside: only the part on the surface.
        {-3, 1, 9, 1, {"......", "oooooo", "......", "......"}},
        {-1, -1, 4, 4, {"o.....", ".o....", "..o...", "...o.."}},
        {INT_MIN, 2, INT_MAX, 2, {"......", "......", "oooooo", "......"}},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {"o.....", ".o....", "..o...", "...o.."}},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, {"o.....", ".o....", "..o...", "...o.."}},
        {-10, -10, -1, -1, Blank(6, 4)},
    };
    for (const Case& c : cases) {
        Surface surface(6, 4);
        DrawLine(surface, c.x1, c.y1, c.x2, c.y2, Pen);
        EXPECT_EQ(PictureOf(surface), c.expected)
            << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

// A line drawn on a small surface is the matching window of the same line
// drawn in full on a large one: skipping the steps off the surface must not
// change the rounding of the steps on it.
TEST(SurfaceDrawing, ClippedLinesMatchTheFullWalk) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 299);
    const int left = 130, top = 140, size = 20;
    for (int i = 0; i < 300; ++i) {
        int x1 = coordinate(random), y1 = coordinate(random);
        int x2 = coordinate(random), y2 = coordinate(random);
        Surface big(300, 300);
        DrawLine(big, x1, y1, x2, y2, Pen);
        Surface small(size, size);
        DrawLine(small, x1 - left, y1 - top, x2 - left, y2 - top, Pen);
        ASSERT_EQ(PictureOf(small), Window(big, left, top, size, size))
            << "line " << x1 << "," << y1 << " to " << x2 << "," << y2;
    }
}

TEST(SurfaceDrawing, RectanglesExcludeTheirRightAndBottomEdges) {
    struct Case {
        int x1, y1, x2, y2;
        Picture expected;
    };
    const Case cases[] = {
        {0, 0, 1, 1, {"#...", "....", "...."}},
        {1, 1, 1, 3, Blank(4, 3)},
        {1, 1, 3, 1, Blank(4, 3)},
        {3, 2, 1, 1, Blank(4, 3)},
        {1, 0, 3, 2, {".##.", ".##.", "...."}},
        {-5, -5, 2, 2, {"##..", "##..", "...."}},
        {2, 1, 99, 99, {"....", "..##", "..##"}},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {"####", "####", "####"}},
    };
    for (const Case& c : cases) {
        Surface surface(4, 3);
        FillRectangle(surface, c.x1, c.y1, c.x2, c.y2, Brush);
        EXPECT_EQ(PictureOf(surface), c.expected)
            << "rectangle " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
    Surface surface(12, 12);
    FillRectangle(surface, 0, 0, 10, 10, Pen);
    int covered = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            covered += surface.At(x, y) == Pen ? 1 : 0;
    EXPECT_EQ(covered, 100);
    EXPECT_EQ(surface.At(9, 9), Pen);
    EXPECT_EQ(surface.At(10, 9), RGBA{});
}

TEST(SurfaceDrawing, CirclesHaveAnOutlineAndAFilledInside) {
    struct Case {
        int radius;
        Picture expected;
    };
    const Case cases[] = {
        // At radius 0 the span from cx + 1 to cx - 1 covers the outline pixel.
        {0, {"...", "###", "..."}},
        {1, {".....", "..o..", ".o#o.", "..o..", "....."}},
        {-1, {".....", "..o..", ".o#o.", "..o..", "....."}},
        {2, {".......", "..ooo..", ".o###o.", ".o###o.", ".o###o.", "..ooo..", "......."}},
        {3,
         {".........", "...ooo...", "..o###o..", ".o#####o.", ".o#####o.", ".o#####o.", "..o###o..",
          "...ooo...", "........."}},
        {5,
         {".............", "....ooooo....", "...o#####o...", "..o#######o..", ".o#########o.",
          ".o#########o.", ".o#########o.", ".o#########o.", ".o#########o.", "..o#######o..",
          "...o#####o...", "....ooooo....", "............."}},
    };
    for (const Case& c : cases) {
        int size = static_cast<int>(c.expected.size());
        Surface surface(size, size);
        DrawCircle(surface, size / 2, size / 2, c.radius, Pen, Brush);
        EXPECT_EQ(PictureOf(surface), c.expected) << "radius " << c.radius;
    }
}

// Steps that draw nothing on a small surface are skipped, also in jumps
// over many columns; the pixels must stay those of the full walk.
TEST(SurfaceDrawing, ClippedCirclesMatchTheFullCircle) {
    struct Range {
        int side, maxRadius, circles;
    };
    std::mt19937 random(11);
    for (Range range : {Range{240, 60, 200}, Range{1300, 600, 40}}) {
        std::uniform_int_distribution<int> centre(range.side / 4, range.side * 3 / 4);
        std::uniform_int_distribution<int> radius(0, range.maxRadius);
        std::uniform_int_distribution<int> corner(0, range.side - 16);
        Surface big(range.side, range.side);
        for (int i = 0; i < range.circles; ++i) {
            int cx = centre(random), cy = centre(random), r = radius(random);
            FillRectangle(big, 0, 0, range.side, range.side, RGBA{});
            DrawCircle(big, cx, cy, r, Pen, Brush);
            for (int w = 0; w < 6; ++w) {
                int left = corner(random), top = corner(random), width = 1 + w * 3,
                    height = 16 - w * 2;
                Surface small(width, height);
                DrawCircle(small, cx - left, cy - top, r, Pen, Brush);
                ASSERT_EQ(PictureOf(small), Window(big, left, top, width, height))
                    << "circle " << cx << "," << cy << " radius " << r << " window " << left << ","
                    << top << " " << width << "x" << height;
            }
        }
    }
}

TEST(SurfaceDrawing, HugeCirclesAroundTheSurfaceFillIt) {
    Surface surface(5, 4);
    DrawCircle(surface, 2, 2, 1000000, Pen, Brush);
    EXPECT_EQ(PictureOf(surface), (Picture{"#####", "#####", "#####", "#####"}));
    Surface extreme(5, 4);
    DrawCircle(extreme, 0, 0, INT_MIN, Pen, Brush);
    EXPECT_EQ(PictureOf(extreme), PictureOf(surface));
    Surface away(5, 4);
    DrawCircle(away, INT_MAX, INT_MIN, INT_MAX, Pen, Brush);
    EXPECT_EQ(PictureOf(away), Blank(5, 4));
}

TEST(SurfaceDrawing, RotationTurnsClockwiseBy628RadiansAFullTurn) {
    const Picture picture = {"abcd", "efgh", "ijkl"};
    struct Case {
        int degrees;
        bool resize;
        Picture expected;
    };
    // A turn by 0 is a turn by a fraction of a degree, which moves pixels
    // on the edges; resizing adds half a pixel of offset.
    const Case cases[] = {
        {0, false, {".ab.", "efgc", "ijgh"}},         {0, true, {"....", ".abc", ".efg"}},
        {360, false, {".ab.", "efgc", "ijgh"}},       {90, false, {".jfa", "kggb", "lhc."}},
        {90, true, {"iea.", "jfb.", "kgc.", "lhd."}}, {450, true, {"iea.", "jfb.", "kgc.", "lhd."}},
        {-90, false, {"..ch", ".bgg", ".afj"}},       {-90, true, {".dhl", ".cgk", ".bfj", ".aei"}},
        {180, true, {".lkj", ".hgf", ".dcb"}},        {45, true, {"....", ".ea.", "iifc", ".jkh"}},
    };
    for (const Case& c : cases) {
        Surface surface = SurfaceOf(picture);
        Rotate(surface, c.degrees, c.resize);
        EXPECT_EQ(PictureOf(surface), c.expected)
            << "rotate " << c.degrees << (c.resize ? " with resize" : "");
    }
}

TEST(SurfaceDrawing, RotationByZeroGrowsOnlyLargeSurfaces) {
    struct Case {
        int side, expected;
    };
    for (Case c : {Case{300, 300}, Case{301, 301}, Case{400, 401}, Case{1000, 1003}}) {
        Surface surface(c.side, c.side);
        Rotate(surface, 0, true);
        EXPECT_EQ(surface.Width(), c.expected) << c.side;
        EXPECT_EQ(surface.Height(), c.expected) << c.side;
    }
    Surface wide(200, 10);
    Rotate(wide, 90, false);
    EXPECT_EQ(wide.Width(), 200);
    EXPECT_EQ(wide.Height(), 10);
    Surface empty;
    Rotate(empty, 45, true);
    EXPECT_TRUE(empty.Empty());
}

} // namespace

namespace {

// Turned by about 2 degrees, a 16384-pixel-wide picture's bounding box is
// wider than any surface may be: the rotation is refused and nothing changes.
TEST(SurfaceDrawing, RotationBeyondTheSizeLimitLeavesTheSurface) {
    Surface surface(MaxSurfaceSide, 512);
    ASSERT_FALSE(surface.Empty());
    surface.At(0, 0) = Pen;
    Rotate(surface, 2, true);
    EXPECT_EQ(surface.Width(), MaxSurfaceSide);
    EXPECT_EQ(surface.Height(), 512);
    EXPECT_EQ(surface.At(0, 0), Pen);
    // Kept to its size, the same turn is allowed.
    Rotate(surface, 2, false);
    EXPECT_EQ(surface.Width(), MaxSurfaceSide);
    EXPECT_EQ(surface.At(0, 0), RGBA{});
}

} // namespace
