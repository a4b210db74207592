// Surfaces on a real (headless) screen: blitting blends by alpha, driver
// images are copies, and grabs copy the screen with off-screen parts
// transparent.
#include "Headless.h"
#include "Pictures.h"
#include "graphics/SurfaceDrawing.h"
#include "graphics/SurfaceScreen.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::test;

namespace {

const RGBA Blue{0, 0, 255, 255};
const RGBA Red{255, 0, 0, 255};
const RGBA Green{0, 255, 0, 255};

int CountOf(const Surface& surface, RGBA color) {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            count += surface.At(x, y) == color ? 1 : 0;
    return count;
}

TEST(SurfaceScreen, BlitBlendsByAlphaAndClipsToTheScreen) {
    HeadlessDriver driver(8, 6);
    ASSERT_TRUE(driver.Loaded());
    driver.Fill(Blue);
    Surface surface(3, 2);
    surface.At(0, 0) = Red;                    // opaque: replaces
    surface.At(1, 0) = RGBA{255, 255, 255, 0}; // transparent: no change
    surface.At(2, 0) = Green;                  // off the screen
    surface.At(0, 1) = Green;
    surface.At(1, 1) = RGBA{255, 0, 0, 128}; // half way from blue to red
    BlitSurface(surface, 6, 4);
    Surface screen = driver.Screen();
    EXPECT_EQ(screen.At(6, 4), Red);
    EXPECT_EQ(screen.At(7, 4), Blue);
    EXPECT_EQ(screen.At(6, 5), Green);
    EXPECT_EQ(screen.At(7, 5), (RGBA{128, 0, 127, 255}));
    EXPECT_EQ(CountOf(screen, Blue), 8 * 6 - 3);

    // Clipped at the top-left too; a new surface (all alpha 0) changes nothing.
    BlitSurface(surface, -1, -1);
    BlitSurface(Surface(8, 6), 0, 0);
    BlitSurface(Surface(), 0, 0);
    screen = driver.Screen();
    EXPECT_EQ(screen.At(0, 0), (RGBA{128, 0, 127, 255}));
    EXPECT_EQ(CountOf(screen, Blue), 8 * 6 - 4);
}

TEST(SurfaceScreen, DriverImagesAreCopiesOfThePixels) {
    HeadlessDriver driver(4, 4);
    ASSERT_TRUE(driver.Loaded());
    driver.Fill(Blue);
    Surface surface(2, 1);
    surface.At(0, 0) = Red;
    surface.At(1, 0) = Green;
    ImageHandle image(CreateSurfaceImage(surface));
    ASSERT_TRUE(image);
    EXPECT_EQ(video::GetImageWidth(image.get()), 2);
    EXPECT_EQ(video::GetImageHeight(image.get()), 1);
    // Drawing on the surface afterwards leaves the image alone.
    FillRectangle(surface, 0, 0, 2, 1, Blue);
    video::BlitImage(image.get(), 1, 2);
    Surface screen = driver.Screen();
    EXPECT_EQ(screen.At(1, 2), Red);
    EXPECT_EQ(screen.At(2, 2), Green);
    EXPECT_EQ(surface.At(0, 0), Blue);
    EXPECT_FALSE(CreateSurfaceImage(Surface()));
}

TEST(SurfaceScreen, GrabsCopyTheScreenAndLeaveOffScreenPixelsTransparent) {
    HeadlessDriver driver(4, 3);
    ASSERT_TRUE(driver.Loaded());
    driver.Fill(Blue);
    Surface dot(1, 1);
    dot.At(0, 0) = Red;
    BlitSurface(dot, 3, 2);
    Surface grabbed = GrabSurface(2, 1, 3, 3);
    ASSERT_EQ(grabbed.Width(), 3);
    ASSERT_EQ(grabbed.Height(), 3);
    EXPECT_EQ(grabbed.At(0, 0), Blue);
    EXPECT_EQ(grabbed.At(1, 1), Red);
    EXPECT_EQ(grabbed.At(2, 0), RGBA{}); // right of the screen
    EXPECT_EQ(grabbed.At(0, 2), RGBA{}); // below it
    // Sizes that hold no pixels, or too many, give an empty surface.
    for (auto [width, height] : {std::pair{0, 3},
                                 {3, 0},
                                 {-1, 5},
                                 {5, -1},
                                 {MaxSurfaceSide + 1, 1},
                                 {1, MaxSurfaceSide + 1}})
        EXPECT_TRUE(GrabSurface(0, 0, width, height).Empty()) << width << "x" << height;
}

} // namespace
