/*
 * Encodes generated index pictures with EncodeFlc and checks the bytes by decoding them with
 * DecodeFlic or by reading header fields directly. Frames supplies the pictures and Greys the
 * palette. The remaining test passes sizes and frame lists that the encoder has to turn down.
 */
#include "common/FlicWriter.h"

#include "FlicDecoder.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>
#include <random>

using namespace talvex;
using namespace talvex::test;

namespace {

// Red equals the index, so a test can check each palette entry against its own number.
FlicPalette Greys() {
    FlicPalette palette;
    for (int i = 0; i < 256; ++i)
        palette[i] = FlicColor{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7};
    return palette;
}

// Frames that change in small patches, in long runs and not at all, so every
// kind of packet, column skip and line skip occurs.
std::vector<std::vector<uint8_t>> Frames(int width, int height, int count, unsigned seed) {
    // A given seed yields the same pictures on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint8_t> picture(static_cast<size_t>(width) * height);
    // With only four values, neighbours are sometimes equal and sometimes not, which mixes short
    // runs with literals.
    for (auto& p : picture)
        p = static_cast<uint8_t>(random() % 4);
    for (int f = 0; f < count; ++f) {
        // Frames 2, 5, 8 and so on repeat the picture before them.
        if (f % 3 == 2) { // unchanged frame
            frames.push_back(picture);
            continue;
        }
        for (int patch = 0; patch < 6; ++patch) {
            int x = random() % width, y = random() % height;
            // A type 7 packet covers at most 256 pixels, so a patch of up to 300 can need more
            // than one on a wide picture. Patches that reach past an edge are clipped below.
            int w = 1 + random() % std::min(width, 300), h = 1 + random() % 3;
            uint8_t v = static_cast<uint8_t>(random());
            bool noisy = random() % 2;
            for (int j = y; j < std::min(height, y + h); ++j)
                for (int i = x; i < std::min(width, x + w); ++i)
                    picture[j * width + i] = noisy ? static_cast<uint8_t>(random()) : v;
        }
        frames.push_back(picture);
    }
    return frames;
}

TEST(FlicWriter, DecodesBackToTheFramesThenTheRingLoopsToTheFirst) {
    struct Case {
        int width, height, count;
    };
    // The sizes include a single pixel, odd widths and a line longer than one packet can cover.
    for (Case c :
         {Case{1, 1, 1}, Case{7, 5, 4}, Case{640, 20, 7}, Case{33, 70, 5}, Case{901, 3, 6}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto frames = Frames(c.width, c.height, c.count, c.width * 31 + c.height);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeFlc(c.width, c.height, 70, Greys(), frames, bytes));
        DecodedFlic decoded;
        // one pass, the ring frame, and the second pass's first two frames
        ASSERT_TRUE(DecodeFlic(bytes, c.count + 3, decoded));
        EXPECT_EQ(decoded.speed, 70u);
        EXPECT_EQ(decoded.frames, c.count);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(decoded.palette[i * 3], i);
        for (int f = 0; f < c.count; ++f)
            ASSERT_EQ(decoded.pictures[f], frames[f]) << "frame " << f;
        EXPECT_EQ(decoded.pictures[c.count], frames[0]) << "ring frame";
        // The frame after the ring is the second one. The clamp serves the one-frame case, where
        // every picture is frames[0].
        EXPECT_EQ(decoded.pictures[c.count + 1], frames[std::min(1, c.count - 1)]);
        EXPECT_EQ(decoded.pictures[c.count + 2], frames[std::min(2, c.count - 1)]);
    }
}

TEST(FlicWriter, UnchangedFrameHasNoChunks) {
    std::vector<std::vector<uint8_t>> frames(2, std::vector<uint8_t>(16, 3));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeFlc(4, 4, 100, Greys(), frames, bytes));
    // Offset 84 holds the position of the second frame, which is identical to the first here and
    // so consists of its 16-byte header alone.
    size_t second = U32At(bytes, 84);
    EXPECT_EQ(U32At(bytes, second), 16u);
    EXPECT_EQ(U16At(bytes, second + 6), 0u);
}

// In turn: zero width, a width one above what the 16-bit header field holds, no frames, and three
// pixels where 2 x 2 needs four.
TEST(FlicWriter, RefusesWhatTheFormatCannotHold) {
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(EncodeFlc(0, 4, 100, Greys(), {std::vector<uint8_t>()}, bytes));
    EXPECT_FALSE(EncodeFlc(65536, 1, 100, Greys(), {std::vector<uint8_t>(65536)}, bytes));
    EXPECT_FALSE(EncodeFlc(2, 2, 100, Greys(), {}, bytes));
    EXPECT_FALSE(EncodeFlc(2, 2, 100, Greys(), {std::vector<uint8_t>(3)}, bytes));
}

} // namespace
