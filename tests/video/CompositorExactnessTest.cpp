// The compositor's fast paths (classified images, vector loops, tails and
// clipping) against a plain model of the one blend rule, through the real
// headless.so: every byte must match.
#include "graphics/VideoDriver.h"
#include "startup/EngineConfig.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>
#include <vector>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::settings;

namespace {

// 67 is 64 + 3, so a full row leaves a remainder after steps of 4, 8 or 16 pixels.
constexpr int ScreenW = 67;
constexpr int ScreenH = 45;

// Adding 127 before the division rounds to nearest: d = 10, s = 200, a = 128 gives (25600 + 1270 +
// 127) / 255 = 105. Alpha 0 returns d and alpha 255 returns s exactly.
uint8_t Mix(uint8_t d, uint8_t s, uint8_t a) {
    return static_cast<uint8_t>((s * a + d * (255 - a) + 127) / 255);
}

// The result is opaque whatever the source alpha, so the screen never holds a translucent pixel.
RGBA Over(RGBA d, RGBA s) {
    return RGBA{Mix(d.red, s.red, s.alpha), Mix(d.green, s.green, s.alpha),
                Mix(d.blue, s.blue, s.alpha), 255};
}

// The reference screen, drawn one pixel at a time without shortcuts. It starts black with the clip
// open to the whole screen, which must match the driver just after loading.
struct Model {
    std::vector<RGBA> screen = std::vector<RGBA>(ScreenW * ScreenH, OpaqueBlack);
    int cx = 0, cy = 0, cw = ScreenW, ch = ScreenH;

    void Draw(int x, int y, int w, int h, const std::vector<RGBA>& pixels, bool copy) {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                int sx = x + col, sy = y + row;
                if (sx < cx || sy < cy || sx >= cx + cw || sy >= cy + ch)
                    continue;
                // The index uses the full width of the source, so pixels skipped by the clip still
                // count and the others keep their place.
                RGBA s = pixels[static_cast<size_t>(row) * w + col];
                RGBA& d = screen[static_cast<size_t>(sy) * ScreenW + sx];
                d = copy ? RGBA{s.red, s.green, s.blue, 255} : Over(d, s);
            }
    }
};

// Runs of transparent, opaque and partly transparent pixels of random
// lengths, the kinds of rows tiles and sprites have.
std::vector<RGBA> RandomPicture(std::mt19937& random, int w, int h) {
    std::vector<RGBA> pixels(static_cast<size_t>(w) * h);
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 2), length(1, 12);
    size_t i = 0;
    while (i < pixels.size()) {
        int k = kind(random);
        // A run of 1 to 12 pixels shares one kind and may go on into the next row, because i
        // counts through the whole picture; the last run is cut at its end.
        for (int n = length(random); n > 0 && i < pixels.size(); --n, ++i) {
            // Transparent pixels get random colours as well, so drawing one by mistake shows up on
            // the screen.
            uint8_t a = k == 0 ? 0 : k == 1 ? 255 : static_cast<uint8_t>(byte(random));
            pixels[i] = RGBA{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                             static_cast<uint8_t>(byte(random)), a};
        }
    }
    return pixels;
}

std::vector<RGBA> ScreenPixels() {
    ImageHandle grab(video::GrabImage(0, 0, ScreenW, ScreenH));
    // The tests call this while a clip is set, so the comparison relies on grabs reading the whole
    // screen regardless of it.
    const RGBA* pixels = video::LockImage(grab.get());
    std::vector<RGBA> copy(pixels, pixels + ScreenW * ScreenH);
    video::UnlockImage(grab.get());
    return copy;
}

class CompositorExactness : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh driver for each test gives the black screen and open clip that a new Model
        // assumes.
        ASSERT_EQ(chdir(TALVEX_DIST_DIR), 0);
        EngineConfig config;
        config.driver = "headless.so";
        config.defaultWidth = ScreenW;
        config.defaultHeight = ScreenH;
        ASSERT_TRUE(LoadVideoDriver(nullptr, config));
    }
    void TearDown() override { UnloadVideoDriver(); }
};

} // namespace

TEST_F(CompositorExactness, RandomBlitsCopiesMasksAndClipsMatchTheModel) {
    // The fixed seed repeats the same steps on each run with the same standard library, so a
    // reported step can be reached again.
    std::mt19937 random(1234);
    // Actions: 0 sets the clip, 1 applies a mask, 2 copies, 3 blends directly, 4 draws an opaque
    // image, and 5 to 9 draw images of mixed alpha.
    std::uniform_int_distribution<int> size(1, 40), byte(0, 255), action(0, 9);
    // With sizes up to 40, a start at -45 lies wholly off the screen, and the upper ends go 5 past
    // its edge. Partial overlaps come in between.
    std::uniform_int_distribution<int> posX(-45, ScreenW + 5), posY(-45, ScreenH + 5);
    Model model;
    for (int step = 0; step < 600; ++step) {
        int w = size(random), h = size(random), x = posX(random), y = posY(random);
        int a = action(random);
        if (a == 0) {
            // A new clip, sometimes the whole screen.
            int cx = std::max(0, posX(random)), cy = std::max(0, posY(random));
            if (step % 3 == 0)
                cx = cy = 0, w = ScreenW, h = ScreenH;
            video::SetClippingRectangle(cx, cy, w, h);
            // The model takes the clip back from the driver, already cut to the screen, so it does
            // not repeat that rule. Nothing was drawn, hence no comparison for this step.
            video::GetClippingRectangle(&model.cx, &model.cy, &model.cw, &model.ch);
            continue;
        }
        if (a == 1) {
            RGBA color{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                       static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random))};
            // The mask ignores the clip, over the whole screen or over a
            // rectangle cut to the screen (sometimes one whose right edge
            // would overflow an int).
            bool whole = byte(random) % 2 == 0;
            if (whole) {
                video::ApplyColorMask(color);
            } else {
                if (step % 5 == 0)
                    w = INT_MAX;
                video::ApplyColorMaskToRectangle(x, y, w, h, color);
            }
            for (int py = 0; py < ScreenH; ++py)
                for (int px = 0; px < ScreenW; ++px) {
                    // Subtracting in long long avoids x + w, which overflows for x = 10 and w =
                    // INT_MAX; px - 10 < w still gives the right answer.
                    bool inside =
                        whole || (px >= x && py >= y && px - static_cast<long long>(x) < w &&
                                  py - static_cast<long long>(y) < h);
                    RGBA& p = model.screen[static_cast<size_t>(py) * ScreenW + px];
                    if (inside && color.alpha != 0)
                        p = Over(p, color);
                }
        } else {
            std::vector<RGBA> pixels = RandomPicture(random, w, h);
            if (a == 2 || a == 3) {
                video::DirectBlit(x, y, w, h, pixels.data(), a == 2 ? 1 : 2);
                model.Draw(x, y, w, h, pixels, a == 2);
            } else {
                if (a == 4) // whole-image shapes take their own paths
                    for (RGBA& p : pixels)
                        p.alpha = 255;
                ImageHandle image(video::CreateImage(w, h, pixels.data()));
                ASSERT_TRUE(image);
                video::BlitImage(image.get(), x, y);
                model.Draw(x, y, w, h, pixels, false);
            }
        }
        // Comparing after each drawing step stops at the first difference, before later steps can
        // hide its cause.
        ASSERT_EQ(ScreenPixels(), model.screen) << "step " << step;
    }
}

TEST_F(CompositorExactness, ChangedPixelsOfALockedImageAreDrawnAsTheyAreNow) {
    // The image is opaque when it is made and almost wholly transparent after the writes, so
    // anything the driver noted about its pixels at creation no longer holds.
    std::vector<RGBA> opaque(16 * 16, RGBA{200, 10, 10, 255});
    ImageHandle image(video::CreateImage(16, 16, opaque.data()));
    RGBA* pixels = video::LockImage(image.get());
    ASSERT_NE(pixels, nullptr);
    std::fill(pixels, pixels + 16 * 16, RGBA{0, 0, 0, 0});
    pixels[5] = RGBA{0, 255, 0, 128};

    Model model;
    // A copy for the model, taken under the lock; the pointer is not used after the unlock.
    std::vector<RGBA> now(pixels, pixels + 16 * 16);
    // Drawn while still locked, and again after the unlock.
    video::BlitImage(image.get(), 3, 2);
    model.Draw(3, 2, 16, 16, now, false);
    EXPECT_EQ(ScreenPixels(), model.screen);
    video::UnlockImage(image.get());
    video::BlitImage(image.get(), 20, 9);
    model.Draw(20, 9, 16, 16, now, false);
    EXPECT_EQ(ScreenPixels(), model.screen);
}
