/*
 * Runs the flicencode tool on PNG files written by the tests and checks the resulting FLC in two
 * ways. DecodeFlic yields the palette and indices, which are compared with the source pictures,
 * and then FlicAnimation plays the same file and has to show the same colours. The last test
 * covers exit statuses and error messages.
 */
#include "Fixtures.h"
#include "FlicDecoder.h"
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "graphics/FlicAnimation.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::test;

namespace {

// The palette has no alpha, so colours come back opaque and compare equal to opaque source pixels.
RGBA PaletteColor(const DecodedFlic& flic, uint8_t index) {
    return RGBA{flic.palette[index * 3], flic.palette[index * 3 + 1], flic.palette[index * 3 + 2],
                255};
}

// Frame `n` of a moving square on a striped background, 11 x 7 (odd width).
Picture MovingSquare(int n) {
    Picture p(11, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 11; ++x)
            p.At(x, y) = (x + y) % 3 ? RGBA{10, 20, 30, 255} : RGBA{200, 100, 0, 255};
    // The square moves two columns a frame and is three wide, so successive positions overlap.
    // Frame 2 covers columns 4 to 6; n must not exceed 4, or the square would leave the 11
    // columns.
    for (int y = 2; y < 5; ++y)
        for (int x = 2 * n; x < 2 * n + 3; ++x)
            p.At(x, y) = RGBA{0, 255, 0, 255};
    // With an odd width this pixel lies outside the pixel pairs of a delta packet, so changing it
    // exercises the separate last-pixel word.
    p.At(10, 6) = n == 1 ? RGBA{255, 255, 255, 255} : RGBA{255, 0, 0, 255}; // last pixel changes
    return p;
}

// The pictures use five colours in total, so the palette can hold them all and the comparison is
// exact, not approximate.
TEST(Flicencode, ThreeFramesPlayBackExactlyAndLoop) {
    std::string dir = ScratchDir("flic-frames");
    std::vector<std::string> args = {"--speed", "125", dir + "/out.flc"};
    std::vector<Picture> frames;
    for (int n = 0; n < 3; ++n) {
        frames.push_back(MovingSquare(n));
        std::string path = dir + "/f" + std::to_string(n) + ".png";
        SavePng(path, frames.back());
        args.push_back(path);
    }
    ToolResult r = RunTool("flicencode", args);
    ASSERT_EQ(r.status, 0) << r.err;
    DecodedFlic flic;
    // Six frames are one pass of three, the ring frame, and frames 1 and 2 of the second pass.
    ASSERT_TRUE(DecodeFlic(ReadBytes(dir + "/out.flc"), 6, flic));
    EXPECT_EQ(flic.width, 11);
    EXPECT_EQ(flic.height, 7);
    EXPECT_EQ(flic.frames, 3);
    EXPECT_EQ(flic.speed, 125u);
    // 0, 1, 2, ring (back to 0), 1, 2
    const int shown[6] = {0, 1, 2, 0, 1, 2};
    for (int i = 0; i < 6; ++i)
        for (size_t p = 0; p < frames[0].pixels.size(); ++p)
            ASSERT_TRUE(PaletteColor(flic, flic.pictures[i][p]) == frames[shown[i]].pixels[p])
                << "decoded frame " << i << " pixel " << p;

    // The engine's player shows the same.
    FlicAnimation animation;
    std::string path = dir + "/out.flc";
    ASSERT_TRUE(animation.Open(FilePtr(std::fopen(path.c_str(), "rb"))));
    EXPECT_EQ(animation.Speed(), 125);
    // One RGBA per pixel of the 11 x 7 picture; the player renders straight into it.
    std::vector<RGBA> buffer(11 * 7);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(animation.RenderNextFrame(buffer.data()));
        EXPECT_TRUE(buffer == frames[shown[i]].pixels) << "engine frame " << i;
    }
}

TEST(Flicencode, ManyColoursStayWithinThePalettesRoundingAndAlphaGoesOverBlack) {
    std::string dir = ScratchDir("flic-colours");
    // Red depends only on x and green only on y, so all 1920 pixels differ in colour and 256
    // entries cannot match them exactly. The largest products, 235 and 234, still fit a byte.
    Picture gradient(48, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            gradient.At(x, y) = RGBA{static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 6),
                                     static_cast<uint8_t>((x * y) % 256), 255};
    Picture faded = gradient;
    for (RGBA& c : faded.pixels)
        c.alpha = 128;
    SavePng(dir + "/a.png", gradient);
    SavePng(dir + "/b.png", faded);
    ToolResult r = RunTool("flicencode", {dir + "/out.flc", dir + "/a.png", dir + "/b.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    DecodedFlic flic;
    ASSERT_TRUE(DecodeFlic(ReadBytes(dir + "/out.flc"), 2, flic));
    // No --speed was given, so this is the tool's default.
    EXPECT_EQ(flic.speed, 100u);
    // Every pixel shows the palette colour nearest to it; on average close.
    auto distance = [](RGBA a, RGBA b) {
        return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
               (a.blue - b.blue) * (a.blue - b.blue);
    };
    long total = 0;
    for (int f = 0; f < 2; ++f)
        for (size_t p = 0; p < gradient.pixels.size(); ++p) {
            RGBA want = gradient.pixels[p];
            // The second picture has alpha 128, and blending over black scales each channel with
            // truncation: 200 * 128 / 255 is 100.
            if (f == 1)
                want = RGBA{static_cast<uint8_t>(want.red * 128 / 255),
                            static_cast<uint8_t>(want.green * 128 / 255),
                            static_cast<uint8_t>(want.blue * 128 / 255), 255};
            RGBA got = PaletteColor(flic, flic.pictures[f][p]);
            // Searches the whole palette for the smallest distance. Distances are compared and not
            // indices, so either of two equally near entries passes.
            int nearest = distance(got, want);
            for (int i = 0; i < 256; ++i)
                nearest =
                    std::min(nearest, distance(PaletteColor(flic, static_cast<uint8_t>(i)), want));
            ASSERT_EQ(distance(got, want), nearest) << "frame " << f << " pixel " << p;
            total += std::abs(got.red - want.red) + std::abs(got.green - want.green) +
                     std::abs(got.blue - want.blue);
        }
    // The divisor is 2 frames times 3 channels times 1920 pixels. Integer division drops the
    // fraction, so a mean error just below 7 still passes.
    EXPECT_LE(total / (2 * 3 * static_cast<long>(gradient.pixels.size())), 6);

    // The engine's decoder shows exactly those palette colours.
    FlicAnimation animation;
    std::string path = dir + "/out.flc";
    ASSERT_TRUE(animation.Open(FilePtr(std::fopen(path.c_str(), "rb"))));
    std::vector<RGBA> buffer(gradient.pixels.size());
    for (int f = 0; f < 2; ++f) {
        ASSERT_TRUE(animation.RenderNextFrame(buffer.data()));
        // Compares with the decoded palette colour, not the source, since the rounding was already
        // judged above.
        for (size_t p = 0; p < buffer.size(); ++p)
            ASSERT_TRUE(buffer[p] == PaletteColor(flic, flic.pictures[f][p])) << f << " " << p;
    }
}

// Status 1 goes with a file that cannot be used, and the message names it; status 2 goes with a
// command line that is wrong in itself.
TEST(Flicencode, Refusals) {
    std::string dir = ScratchDir("flic-refusals");
    SavePng(dir + "/a.png", Picture(4, 4));
    SavePng(dir + "/b.png", Picture(5, 4));
    WriteBytes(dir + "/c.png", {1, 2, 3});
    ToolResult r = RunTool("flicencode", {dir + "/o.flc", dir + "/a.png", dir + "/b.png"});
    EXPECT_EQ(r.status, 1);
    // The first picture sets the size, and the message names the one that differs from it.
    EXPECT_EQ(r.err, "flicencode: " + dir + "/b.png: is 5x4, the first frame 4x4\n");
    r = RunTool("flicencode", {dir + "/o.flc", dir + "/a.png", dir + "/c.png"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "flicencode: " + dir + "/c.png: not a picture that can be read\n");
    r = RunTool("flicencode", {dir + "/no/dir/o.flc", dir + "/a.png"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "flicencode: " + dir + "/no/dir/o.flc: cannot be written\n");
    // Neither of the first two refusals may leave an output file behind, even though a.png was
    // readable.
    EXPECT_FALSE(FileExists(dir + "/o.flc"));
    // An output without pictures and a speed of 0 are both usage errors, while asking for help
    // succeeds.
    EXPECT_EQ(RunTool("flicencode", {dir + "/o.flc"}).status, 2);
    EXPECT_EQ(RunTool("flicencode", {"--speed", "0", dir + "/o.flc", dir + "/a.png"}).status, 2);
    EXPECT_EQ(RunTool("flicencode", {"--help"}).status, 0);
}

} // namespace
