#include "common/Rect.h"

#include <climits>
#include <gtest/gtest.h>
#include <type_traits>

using namespace talvex;

namespace {

std::string Show(const Rect& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           ", " + std::to_string(r.height) + "}";
}

} // namespace

// The compositor and the band renderer copy rectangles in their inner loops.
static_assert(std::is_trivially_copyable_v<Rect> && std::is_trivially_copyable_v<ClippedArea>);
static_assert(Intersect(Rect{0, 0, 10, 10}, Rect{5, 5, 10, 10}) == Rect{5, 5, 5, 5});

TEST(Rect, EdgesDoNotWrapAtTheLimitsOfInt) {
    EXPECT_EQ(Rect({INT_MAX, INT_MAX, INT_MAX, INT_MAX}).Right(), int64_t{INT_MAX} * 2);
    EXPECT_EQ(Rect({INT_MIN, INT_MIN, INT_MIN, INT_MIN}).Bottom(), int64_t{INT_MIN} * 2);
    EXPECT_TRUE(Rect({0, 0, 0, 5}).IsEmpty());
    EXPECT_TRUE(Rect({0, 0, 5, -1}).IsEmpty());
    EXPECT_TRUE(Rect({0, 0, INT_MIN, INT_MAX}).IsEmpty());
    EXPECT_FALSE(Rect({INT_MAX, INT_MIN, 1, 1}).IsEmpty());
}

// Intersect with a 320 × 240 screen, as the clip and the colour masks cut
// what scripts pass. An empty result is 0 × 0 inside the screen, at the
// overlap's corner pulled back onto the screen.
TEST(Rect, IntersectCutsAnyAreaToTheBounds) {
    const Rect screen{0, 0, 320, 240};
    struct Case {
        Rect area;
        Rect expected;
    } cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}},                     // inside
        {{-5, -6, 20, 20}, {0, 0, 15, 14}},                       // over the top-left
        {{300, 230, 50, 50}, {300, 230, 20, 10}},                 // over the bottom-right
        {{-10, -10, 400, 300}, {0, 0, 320, 240}},                 // around
        {{0, 0, 320, 240}, {0, 0, 320, 240}},                     // exactly
        {{320, 0, 10, 10}, {320, 0, 0, 0}},                       // touching the right edge
        {{0, 240, 10, 10}, {0, 240, 0, 0}},                       // touching the bottom edge
        {{-20, 0, 20, 10}, {0, 0, 0, 0}},                         // touching the left edge
        {{5000, 6000, 10, 10}, {320, 240, 0, 0}},                 // far past: pulled back
        {{10, 20, 0, 0}, {10, 20, 0, 0}},                         // empty
        {{10, 20, -5, 7}, {10, 20, 0, 0}},                        // negative width
        {{10, 20, 7, INT_MIN}, {10, 20, 0, 0}},                   // most negative height
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 0, 0}},     // ends at -1
        {{INT_MIN, INT_MIN, -1, -1}, {0, 0, 0, 0}},               // and below
        {{1, 1, INT_MAX, INT_MAX}, {1, 1, 319, 239}},             // x + width past INT_MAX
        {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {320, 240, 0, 0}}, // all at the top
        {{-100, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 0, 0}},
        {{-100, -1, INT_MAX, INT_MAX}, {0, 0, 320, 240}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Intersect(c.area, screen), c.expected)
            << Show(c.area) << " gave " << Show(Intersect(c.area, screen));
}

TEST(Rect, IntersectWithEmptyOrShiftedBoundsStaysInside) {
    EXPECT_EQ(Intersect(Rect({0, 0, 10, 10}), Rect()), Rect());
    EXPECT_EQ(Intersect(Rect({-5, -5, 10, 10}), Rect({0, 0, 0, 0})), Rect());
    // Bounds not at the origin, reaching the largest int.
    const Rect bounds{INT_MAX - 10, INT_MIN, 10, 10};
    EXPECT_EQ(Intersect(Rect({INT_MAX - 5, INT_MIN + 5, INT_MAX, INT_MAX}), bounds),
              Rect({INT_MAX - 5, INT_MIN + 5, 5, 5}));
    EXPECT_EQ(Intersect(Rect({0, 0, 10, 10}), bounds), Rect({INT_MAX - 10, INT_MIN + 10, 0, 0}));
    EXPECT_TRUE(bounds.Contains(Intersect(Rect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}), bounds)));
}

// ClipArea gives where on the screen a picture lands and from where in the
// picture, or false when nothing of it shows.
TEST(Rect, ClipAreaGivesTheOffsetIntoThePicture) {
    const Rect clip{8, 4, 100, 50};
    struct Case {
        Rect area;
        bool shows;
        Point source;
        Rect target;
    } cases[] = {
        {{10, 10, 16, 16}, true, {0, 0}, {10, 10, 16, 16}},
        {{0, 0, 16, 16}, true, {8, 4}, {8, 4, 8, 12}},
        {{100, 40, 16, 16}, true, {0, 0}, {100, 40, 8, 14}},
        {{-1000, -1000, 1016, 1016}, true, {1008, 1004}, {8, 4, 8, 12}},
        {{INT_MIN, 0, INT_MAX, 16}, false, {}, {}},
        {{INT_MIN + 1, 5, INT_MAX, 1}, false, {}, {}},
        {{-INT_MAX + 9, 5, INT_MAX, 1}, true, {INT_MAX - 1, 0}, {8, 5, 1, 1}},
        {{108, 10, 16, 16}, false, {}, {}},
        {{10, 10, 0, 16}, false, {}, {}},
        {{10, 10, 16, -16}, false, {}, {}},
    };
    for (const Case& c : cases) {
        ClippedArea out;
        ASSERT_EQ(ClipArea(c.area, clip, out), c.shows) << Show(c.area);
        if (!c.shows)
            continue;
        EXPECT_EQ(out.source.x, c.source.x) << Show(c.area);
        EXPECT_EQ(out.source.y, c.source.y) << Show(c.area);
        EXPECT_EQ(out.target, c.target) << Show(c.area) << " gave " << Show(out.target);
    }
}
