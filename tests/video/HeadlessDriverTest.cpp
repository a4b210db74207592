// The engine side of the video driver and the shared compositor, through
// the real headless.so loaded from the run tree.
#include "graphics/VideoDriver.h"
#include "platform/Window.h"
#include "startup/EngineConfig.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::platform;
using namespace talvex::settings;

namespace {

constexpr RGBA Black{0, 0, 0, 255};
constexpr RGBA White{255, 255, 255, 255};

// Loads a fresh 4x3 driver for each test. TearDown also runs after tests that unload the driver
// themselves, so it relies on a second unload doing nothing.
class HeadlessDriver : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chdir(TALVEX_DIST_DIR), 0);
        ASSERT_TRUE(Load(4, 3));
    }
    void TearDown() override { UnloadVideoDriver(); }

    // Returns the result instead of asserting it, so that the test of failed loads can expect
    // false.
    static bool Load(int width, int height, const std::string& driver = "headless.so") {
        EngineConfig config;
        config.driver = driver;
        config.defaultWidth = width;
        config.defaultHeight = height;
        return LoadVideoDriver(nullptr, config);
    }

    // The whole screen, read back through a grab and a lock.
    static std::vector<RGBA> Screen() {
        ImageHandle grab(video::GrabImage(0, 0, ScreenWidth(), ScreenHeight()));
        EXPECT_TRUE(grab);
        const RGBA* pixels = video::LockImage(grab.get());
        // Returns a copy, so a caller can keep one screen and compare it with a later one.
        std::vector<RGBA> copy(pixels, pixels + ScreenWidth() * ScreenHeight());
        video::UnlockImage(grab.get());
        return copy;
    }

    // Grabs the whole screen for a single pixel, which is fine at these sizes.
    static RGBA At(int x, int y) { return Screen()[static_cast<size_t>(y) * ScreenWidth() + x]; }

    static void Fill(RGBA color) {
        // Mode 1 copies, so what was on the screen does not matter. The blit obeys the clip, so
        // fill before narrowing it.
        std::vector<RGBA> pixels(static_cast<size_t>(ScreenWidth()) * ScreenHeight(), color);
        video::DirectBlit(0, 0, ScreenWidth(), ScreenHeight(), pixels.data(), 1);
    }
};

} // namespace

TEST_F(HeadlessDriver, StartsOpaqueBlackWithTheDefaultSize) {
    EXPECT_TRUE(IsVideoDriverLoaded());
    EXPECT_EQ(ScreenWidth(), 4);
    EXPECT_EQ(ScreenHeight(), 3);
    EXPECT_EQ(DefaultScreenWidth(), 4);
    for (RGBA pixel : Screen())
        EXPECT_EQ(pixel, Black);
}

TEST_F(HeadlessDriver, BlendRoundsToNearestAndKeepsTheScreenOpaque) {
    Fill(RGBA{10, 20, 30, 255});
    const RGBA source[4] = {
        {200, 100, 50, 128}, {255, 0, 255, 0}, {1, 2, 3, 255}, {255, 255, 0, 1}};
    video::DirectBlit(0, 0, 4, 1, source, 2);
    std::vector<RGBA> screen = Screen();
    // Red is (200 * 128 + 10 * 127 + 127) / 255 = 105.
    EXPECT_EQ(screen[0], (RGBA{105, 60, 40, 255}));
    EXPECT_EQ(screen[1], (RGBA{10, 20, 30, 255})); // alpha 0 leaves the screen
    EXPECT_EQ(screen[2], (RGBA{1, 2, 3, 255}));    // alpha 255 replaces it
    // At alpha 1 the exact values are about 10.96, 20.92 and 29.88. Cutting them off would give
    // 10, 20 and 29, so this pixel tells rounding from truncation.
    EXPECT_EQ(screen[3], (RGBA{11, 21, 30, 255}));

    // An image blit draws the same way.
    Fill(RGBA{10, 20, 30, 255});
    ImageHandle image(video::CreateImage(4, 1, source));
    video::BlitImage(image.get(), 0, 0);
    EXPECT_EQ(Screen(), screen);
}

TEST_F(HeadlessDriver, ModeOneCopiesOpaque) {
    // Alpha 0 and alpha 100 must both be ignored: the colours are copied and the screen's alpha
    // becomes 255.
    const RGBA source[2] = {{9, 8, 7, 0}, {1, 2, 3, 100}};
    video::DirectBlit(1, 2, 2, 1, source, 1);
    EXPECT_EQ(At(1, 2), (RGBA{9, 8, 7, 255}));
    EXPECT_EQ(At(2, 2), (RGBA{1, 2, 3, 255}));
    EXPECT_EQ(At(0, 2), Black);
}

TEST_F(HeadlessDriver, ClippingRectangle) {
    int x, y, w, h;
    video::GetClippingRectangle(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 4, 3}));

    // Leaves just the pixels (1, 1) and (2, 1) open to drawing.
    video::SetClippingRectangle(1, 1, 2, 1);
    std::vector<RGBA> white(12, White);
    video::DirectBlit(0, 0, 4, 3, white.data(), 2);
    ImageHandle image(video::CreateImage(4, 3, white.data()));
    video::BlitImage(image.get(), -1, -1);
    // The mask is not held back by the clip, but with alpha 0 it must change nothing.
    video::ApplyColorMask(RGBA{0, 0, 0, 0});
    std::vector<RGBA> screen = Screen();
    for (int py = 0; py < 3; ++py)
        for (int px = 0; px < 4; ++px)
            EXPECT_EQ(screen[py * 4 + px], (py == 1 && (px == 1 || px == 2)) ? White : Black)
                << px << "," << py;

    // Rectangles are kept as their part on the screen.
    video::SetClippingRectangle(-5, 2, 100, 100);
    video::GetClippingRectangle(&x, &y, &w, &h);
    // Columns -5 to 94 are cut to 0 to 3, and rows 2 to 101 to row 2 alone.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 2, 4, 1}));
    // Adding position and size here exceeds an int. The result must be an empty clip; which of the
    // two sides is 0 is left open.
    video::SetClippingRectangle(2147483600, 2147483600, 2147483647, 2147483647);
    video::GetClippingRectangle(&x, &y, &w, &h);
    EXPECT_EQ(w * h, 0);
    video::DirectBlit(0, 0, 4, 3, white.data(), 1); // clipped away entirely
    EXPECT_EQ(Screen(), screen);
}

TEST_F(HeadlessDriver, BlitsPartlyOffTheScreenTakeTheRightSourcePixels) {
    std::vector<RGBA> ramp;
    // Red holds the source index, row * 3 + column, so a screen pixel tells which source pixel
    // landed on it.
    for (int i = 0; i < 9; ++i)
        ramp.push_back(RGBA{static_cast<uint8_t>(i), 0, 0, 255});
    ImageHandle image(video::CreateImage(3, 3, ramp.data()));
    video::BlitImage(image.get(), -2, -1); // only the right column, lower two rows
    // With the image at (-2, -1), screen pixel (0, 0) shows column 2 of row 1: 1 * 3 + 2 = 5.
    EXPECT_EQ(At(0, 0), (RGBA{5, 0, 0, 255}));
    EXPECT_EQ(At(0, 1), (RGBA{8, 0, 0, 255}));
    EXPECT_EQ(At(1, 0), Black);
    video::BlitImage(image.get(), 3, 2); // only its top-left pixel is on the screen
    EXPECT_EQ(At(3, 2), (RGBA{0, 0, 0, 255}));
    video::BlitImage(image.get(), 2, 1);
    EXPECT_EQ(At(3, 2), (RGBA{4, 0, 0, 255}));
}

TEST_F(HeadlessDriver, ColorMask) {
    Fill(RGBA{200, 100, 50, 255});
    video::SetClippingRectangle(0, 0, 1, 1); // the mask covers the whole screen anyway
    video::ApplyColorMask(RGBA{0, 0, 255, 64});
    // Green is (0 * 64 + 100 * 191 + 127) / 255 = 75, and blue is (255 * 64 + 50 * 191 + 127) /
    // 255 = 101.
    for (RGBA pixel : Screen())
        EXPECT_EQ(pixel, (RGBA{150, 75, 101, 255}));
    video::ApplyColorMask(RGBA{0, 0, 0, 0});
    EXPECT_EQ(At(3, 2), (RGBA{150, 75, 101, 255}));
    video::ApplyColorMask(RGBA{7, 8, 9, 255});
    EXPECT_EQ(At(3, 2), (RGBA{7, 8, 9, 255}));
}

TEST_F(HeadlessDriver, GrabsAndLocks) {
    const RGBA dot{1, 2, 3, 255};
    video::DirectBlit(3, 2, 1, 1, &dot, 1);
    // Partly off the screen: the outside is transparent black.
    ImageHandle grab(video::GrabImage(2, 1, 3, 3));
    ASSERT_TRUE(grab);
    EXPECT_EQ(video::GetImageWidth(grab.get()), 3);
    EXPECT_EQ(video::GetImageHeight(grab.get()), 3);
    RGBA* pixels = video::LockImage(grab.get());
    EXPECT_EQ(pixels[0], Black);
    // The grab starts at (2, 1), so the dot at (3, 2) is its column 1, row 1: index 1 * 3 + 1 = 4.
    // Indices 2 and 8 are screen column 4, just past the right edge.
    EXPECT_EQ(pixels[4], dot);
    EXPECT_EQ(pixels[2], RGBA());
    EXPECT_EQ(pixels[8], RGBA());
    // Writes through a lock reach the image.
    pixels[0] = RGBA{50, 60, 70, 255};
    video::UnlockImage(grab.get());
    video::BlitImage(grab.get(), 0, 0);
    EXPECT_EQ(At(0, 0), (RGBA{50, 60, 70, 255}));
    EXPECT_EQ(At(1, 1), dot);
    EXPECT_EQ(At(2, 0), Black); // transparent pixels drew nothing

    // CreateImage copies the caller's pixels.
    RGBA source[1] = {{9, 9, 9, 255}};
    ImageHandle made(video::CreateImage(1, 1, source));
    // Changed after the image was made; the lock below must still show the old colour.
    source[0] = White;
    EXPECT_EQ(video::LockImage(made.get())[0], (RGBA{9, 9, 9, 255}));
}

TEST_F(HeadlessDriver, BadInputsDoNothing) {
    RGBA pixel = White;
    EXPECT_EQ(video::CreateImage(0, 1, &pixel), nullptr);
    // The product of two negative sides is positive, so each side has to be checked by itself. The
    // same goes for the grab of -1 by -1.
    EXPECT_EQ(video::CreateImage(-3, -3, &pixel), nullptr);
    EXPECT_EQ(video::CreateImage(16385, 1, &pixel), nullptr);
    EXPECT_EQ(video::CreateImage(1, 1, nullptr), nullptr);
    EXPECT_EQ(video::GrabImage(0, 0, 0, 5), nullptr);
    EXPECT_EQ(video::GrabImage(0, 0, -1, -1), nullptr);
    video::DirectBlit(0, 0, 1, 1, nullptr, 2);
    video::DirectBlit(0, 0, -1, 1, &pixel, 2);
    // Position plus size goes past the largest int here, so the clipping has to cope without
    // wrapping back onto the screen.
    video::DirectBlit(2147483647, 2147483647, 1, 1, &pixel, 2);
    video::DirectBlit(-2147483647, 0, 1, 1, &pixel, 1);
    video::BlitImage(nullptr, 0, 0);
    EXPECT_EQ(video::LockImage(nullptr), nullptr);
    EXPECT_EQ(video::GetImageWidth(nullptr), 0);
    video::DestroyImage(nullptr);
    video::GetClippingRectangle(nullptr, nullptr, nullptr, nullptr);
    for (RGBA p : Screen())
        EXPECT_EQ(p, Black);
}

TEST_F(HeadlessDriver, SwitchResolutionKeepsImagesAndSkipsTheCurrentSize) {
    ImageHandle image(video::CreateImage(1, 1, &White));
    video::DirectBlit(0, 0, 1, 1, &White, 1);
    SwitchResolution(4, 3); // current size: nothing happens, the picture stays
    EXPECT_EQ(At(0, 0), White);
    // A new size starts from a black screen, while the default size stays as it was loaded.
    SwitchResolution(8, 6);
    EXPECT_EQ(ScreenWidth(), 8);
    EXPECT_EQ(ScreenHeight(), 6);
    EXPECT_EQ(DefaultScreenWidth(), 4);
    EXPECT_EQ(At(0, 0), Black);
    video::BlitImage(image.get(), 7, 5); // made before the switch, still valid
    EXPECT_EQ(At(7, 5), White);
}

TEST_F(HeadlessDriver, UnloadTwiceAndCallsWithoutADriverAreSafe) {
    // Made while the driver is loaded, to have a handle that outlives it.
    ImageHandle leftOver(video::CreateImage(1, 1, &White));
    UnloadVideoDriver();
    UnloadVideoDriver();
    EXPECT_FALSE(IsVideoDriverLoaded());
    EXPECT_EQ(video::CreateImage(1, 1, &White), nullptr);
    // With no driver loaded, drawing and presenting must return without touching the old image.
    video::BlitImage(leftOver.get(), 0, 0);
    PresentFrame();
    // release gives up the pointer without running the deleter, which would otherwise be called
    // for an image of an unloaded driver.
    leftOver.release(); // its driver is gone; nothing can destroy it now
}

TEST_F(HeadlessDriver, LoadFailuresLeaveNoDriver) {
    // SetUp has loaded a driver, so it is removed first; otherwise the checks for no driver would
    // not start from a known state.
    UnloadVideoDriver();
    // An empty name, a file that does not exist and a width of 0 must each fail and leave nothing
    // loaded.
    EXPECT_FALSE(Load(4, 3, ""));
    EXPECT_FALSE(Load(4, 3, "no-such-driver.so"));
    EXPECT_FALSE(Load(0, 3));
    EXPECT_FALSE(IsVideoDriverLoaded());
    EXPECT_EQ(ScreenWidth(), 0);
}

TEST_F(HeadlessDriver, EveryEighthFrameDispatchesMessages) {
    int takes = 0;
    // The callback holds a reference to the local counter, so it is removed again at the end of
    // the test.
    SetMessageSource([&takes] { ++takes; });
    // Find the frame that dispatches, then count from there.
    for (int i = 0; i < 8 && takes == 0; ++i)
        PresentFrame();
    // The first dispatch comes within eight frames wherever the driver's count stands; the next
    // seven frames must add none and the eighth exactly one.
    ASSERT_EQ(takes, 1);
    for (int i = 0; i < 7; ++i)
        PresentFrame();
    EXPECT_EQ(takes, 1);
    PresentFrame();
    EXPECT_EQ(takes, 2);
    SetMessageSource(nullptr);
}

TEST_F(HeadlessDriver, FailedSwitchEndsTheProgram) {
    // The statement runs in a child process, so the exit and the changed environment do not reach
    // the test program. The text is matched against the child's error output.
    EXPECT_EXIT(
        {
            setenv("TALVEX_MESSAGE_BOX", "0", 1);
            SwitchResolution(0, 0);
        },
        ::testing::ExitedWithCode(1), "Could not switch resolutions\n");
}
