// Tile-sized images through the compositor's whole-row paths (eight-pixel
// chunks: skipped, copied, selected or blended) and through its clipped
// paths, against the one blend rule, via the real headless.so.
#include "graphics/VideoDriver.h"
#include "startup/EngineConfig.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::settings;

namespace {

uint8_t Mix(uint8_t d, uint8_t s, uint8_t a) {
    return static_cast<uint8_t>((s * a + d * (255 - a) + 127) / 255);
}

RGBA Over(RGBA d, RGBA s) {
    return RGBA{Mix(d.red, s.red, s.alpha), Mix(d.green, s.green, s.alpha),
                Mix(d.blue, s.blue, s.alpha), 255};
}

class TileBlit : public ::testing::Test {
protected:
    void Start(int width, int height) {
        ASSERT_EQ(chdir(TALVEX_DIST_DIR), 0);
        EngineConfig config;
        config.driver = "headless.so";
        config.defaultWidth = width;
        config.defaultHeight = height;
        ASSERT_TRUE(LoadVideoDriver(nullptr, config));
        screenW = width;
        screenH = height;
    }
    void TearDown() override { UnloadVideoDriver(); }

    std::vector<RGBA> Screen() const {
        ImageHandle grab(video::GrabImage(0, 0, screenW, screenH));
        const RGBA* pixels = video::LockImage(grab.get());
        std::vector<RGBA> copy(pixels, pixels + static_cast<size_t>(screenW) * screenH);
        video::UnlockImage(grab.get());
        return copy;
    }
    // Copies `pixels` (the whole screen) onto the screen, opaque.
    void Fill(const std::vector<RGBA>& pixels) {
        video::SetClippingRectangle(0, 0, screenW, screenH);
        video::DirectBlit(0, 0, screenW, screenH, pixels.data(), 1);
    }

    int screenW = 0;
    int screenH = 0;
};

enum class TileKind { Opaque, Blob, Soft, Chunks };

// Tiles as maps have them: opaque; a hard-edged shape on transparency;
// soft alpha everywhere; and rows whose eight-pixel chunks differ in kind.
std::vector<RGBA> MakeTile(TileKind kind, int w, int h, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255), chunkKind(0, 3);
    std::vector<RGBA> pixels(static_cast<size_t>(w) * h);
    std::vector<int> kinds(static_cast<size_t>((w + 7) / 8) * h);
    for (int& k : kinds)
        k = chunkKind(random);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            RGBA& p = pixels[static_cast<size_t>(y) * w + x];
            p = RGBA{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                     static_cast<uint8_t>(byte(random)), 255};
            int dx = 2 * x - w, dy = 2 * y - h;
            switch (kind) {
            case TileKind::Opaque:
                break;
            case TileKind::Blob:
                p.alpha = dx * dx + dy * dy < w * h / 2 ? 255 : 0;
                break;
            case TileKind::Soft:
                p.alpha = static_cast<uint8_t>(1 + byte(random) % 254);
                break;
            case TileKind::Chunks: {
                int k = kinds[static_cast<size_t>(y) * ((w + 7) / 8) + x / 8];
                p.alpha = k == 0   ? 0
                          : k == 1 ? 255
                          : k == 2 ? (byte(random) & 1 ? 255 : 0)
                                   : static_cast<uint8_t>(byte(random));
                break;
            }
            }
        }
    return pixels;
}

} // namespace

TEST_F(TileBlit, TilesInsideAndAcrossEveryEdgeMatchTheBlendRule) {
    constexpr int W = 83, H = 61;
    Start(W, H);
    std::mt19937 random(77);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<RGBA> model(static_cast<size_t>(W) * H);
    for (RGBA& p : model)
        p = RGBA{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                 static_cast<uint8_t>(byte(random)), 255};
    Fill(model);

    struct Clip {
        int x, y, w, h;
    };
    // The whole screen, then a clip whose edges cut tiles anywhere.
    const Clip clips[] = {{0, 0, W, H}, {9, 5, 50, 41}};
    const int sizes[][2] = {{16, 16}, {32, 32}, {16, 5}, {24, 16}, {13, 9}, {40, 3}, {3, 7}};
    const TileKind kinds[] = {TileKind::Opaque, TileKind::Blob, TileKind::Soft, TileKind::Chunks};
    for (const Clip& clip : clips) {
        video::SetClippingRectangle(clip.x, clip.y, clip.w, clip.h);
        for (const auto& size : sizes)
            for (TileKind kind : kinds) {
                int w = size[0], h = size[1];
                std::vector<RGBA> pixels = MakeTile(kind, w, h, random);
                ImageHandle image(video::CreateImage(w, h, pixels.data()));
                ASSERT_TRUE(image);
                // Inside; across the left, right, top and bottom edges and
                // a corner of the clip; and wholly outside.
                const int places[][2] = {{clip.x + 2, clip.y + 1},
                                         {clip.x - w / 2, clip.y + 3},
                                         {clip.x + clip.w - w / 3, clip.y + 2},
                                         {clip.x + 4, clip.y - h / 2},
                                         {clip.x + 1, clip.y + clip.h - h / 3 - 1},
                                         {clip.x + clip.w - 2, clip.y + clip.h - 1},
                                         {clip.x - w, clip.y}};
                for (const auto& place : places) {
                    int x = place[0], y = place[1];
                    video::BlitImage(image.get(), x, y);
                    for (int row = 0; row < h; ++row)
                        for (int col = 0; col < w; ++col) {
                            int sx = x + col, sy = y + row;
                            if (sx < clip.x || sy < clip.y || sx >= clip.x + clip.w ||
                                sy >= clip.y + clip.h)
                                continue;
                            RGBA& d = model[static_cast<size_t>(sy) * W + sx];
                            d = Over(d, pixels[static_cast<size_t>(row) * w + col]);
                        }
                    ASSERT_EQ(Screen(), model)
                        << w << "x" << h << " kind " << static_cast<int>(kind) << " at " << x << ","
                        << y << " clip " << clip.x << "," << clip.y;
                }
            }
    }
}

// Every screen value under every source value at every alpha, through the
// eight-pixel blend (whole rows), its four-pixel form and the tails.
TEST_F(TileBlit, EveryChannelValueAndAlphaBlendsExactly) {
    Start(256, 256);
    // Screen pixel (x, y): red x, green y, blue x ^ y. Source pixel: red y,
    // green x, blue 255 - x, so every (screen, source) pair meets in red.
    std::vector<RGBA> under(256 * 256), over(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            under[y * 256 + x] = RGBA{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                      static_cast<uint8_t>(x ^ y), 255};
            over[y * 256 + x] = RGBA{static_cast<uint8_t>(y), static_cast<uint8_t>(x),
                                     static_cast<uint8_t>(255 - x), 0};
        }
    // Widths 256 (whole chunks), 4 and 7 (the short forms).
    for (int width : {256, 4, 7}) {
        for (int alpha = 0; alpha < 256; ++alpha) {
            for (RGBA& p : over)
                p.alpha = static_cast<uint8_t>(alpha);
            Fill(under);
            ImageHandle image(video::CreateImage(width, 256, over.data()));
            ASSERT_TRUE(image);
            video::BlitImage(image.get(), 0, 0);
            std::vector<RGBA> want(under);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < width; ++x)
                    want[y * 256 + x] = Over(under[y * 256 + x], over[y * width + x]);
            ASSERT_EQ(Screen(), want) << "width " << width << " alpha " << alpha;
        }
    }
}
