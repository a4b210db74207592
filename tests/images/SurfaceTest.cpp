// Canvas changes of a Surface.
#include "common/Surface.h"

#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Stores a pixel's own coordinates in red and green, so a moved pixel shows where it came from.
// Coordinates must stay below 256 to be distinct, and alpha 200 sets a tag apart from both opaque
// and transparent black.
RGBA Tag(int x, int y) {
    return RGBA{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 9, 200};
}

Surface Tagged(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.At(x, y) = Tag(x, y);
    return s;
}

// Records the size-change callback; the -1 values cannot be mistaken for a real old size.
struct Watched : Surface {
    using Surface::Surface;
    int calls = 0, oldWidth = -1, oldHeight = -1;
    void OnSizeChanged(int w, int h) override {
        ++calls;
        oldWidth = w;
        oldHeight = h;
    }
};

TEST(Surface, ConstructedPixelsAreTransparentBlack) {
    Surface s(3, 2);
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.At(2, 1), RGBA{});
    EXPECT_TRUE(Surface().Empty());
    // A negative or too large side leaves the surface empty.
    EXPECT_TRUE(Surface(-1, 5).Empty());
    EXPECT_TRUE(Surface(MaxSurfaceSide + 1, 1).Empty());
}

TEST(Surface, ResizeCanvasPadsWithOpaqueBlackAndCrops) {
    Surface s = Tagged(2, 2);
    s.ResizeCanvas(3, 4);
    ASSERT_EQ(s.Width(), 3);
    ASSERT_EQ(s.Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(s.At(x, y), (x < 2 && y < 2) ? Tag(x, y) : OpaqueBlack) << x << "," << y;

    Surface big = Tagged(4, 4);
    big.ResizeCanvas(2, 1);
    EXPECT_EQ(big.At(0, 0), Tag(0, 0));
    EXPECT_EQ(big.At(1, 0), Tag(1, 0));

    // An empty surface can grow too, and all of it counts as padding.
    Surface fresh;
    fresh.ResizeCanvas(2, 2);
    EXPECT_EQ(fresh.At(1, 1), OpaqueBlack);
}

TEST(Surface, RescaleIsNearestNeighbour) {
    Surface s = Tagged(2, 2);
    s.Rescale(3, 3);
    ASSERT_EQ(s.Width(), 3);
    // Source index is x * old / new rounded down: 0, 2/3 and 4/3 give 0, 0 and 1. Sampling at
    // pixel centres would give 0, 1, 1 instead.
    const int from[3] = {0, 0, 1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(s.At(x, y), Tag(from[x], from[y])) << x << "," << y;

    Surface wide = Tagged(4, 1);
    wide.Rescale(2, 1);
    EXPECT_EQ(wide.At(0, 0), Tag(0, 0));
    EXPECT_EQ(wide.At(1, 0), Tag(2, 0));

    // Nothing to sample: the new picture is transparent black.
    Surface empty;
    empty.Rescale(2, 2);
    EXPECT_EQ(empty.At(1, 1), RGBA{});
}

TEST(Surface, SizeChangesNotifyWithTheOldSize) {
    Watched w(5, 6);
    w.ResizeCanvas(2, 2);
    EXPECT_EQ(w.calls, 1);
    EXPECT_EQ(w.oldWidth, 5);
    EXPECT_EQ(w.oldHeight, 6);
    w.Rescale(4, 4);
    EXPECT_EQ(w.calls, 2);
    // The size just before this call, not the one at construction.
    EXPECT_EQ(w.oldWidth, 2);
    // An impossible size changes nothing.
    w.Rescale(-1, 4);
    w.ResizeCanvas(MaxSurfaceSide + 1, 1);
    EXPECT_EQ(w.calls, 2);
    EXPECT_EQ(w.Width(), 4);
}

TEST(Surface, FlipAndFill) {
    Surface s = Tagged(2, 3);
    s.FlipVertically();
    EXPECT_EQ(s.At(0, 0), Tag(0, 2));
    // With three rows the middle one stays in place while the outer two swap.
    EXPECT_EQ(s.At(1, 1), Tag(1, 1));
    EXPECT_EQ(s.At(1, 2), Tag(1, 0));
    Surface copy = s;
    s.FillOpaqueBlack();
    EXPECT_EQ(s.At(1, 2), OpaqueBlack);
    // The copy owns its pixels, so filling the original leaves it alone.
    EXPECT_EQ(copy.At(1, 2), Tag(1, 0));
}

} // namespace
