// The AVX2 kernels against the portable ones (the web build's reference) on
// random blocks: every entry point, odd widths, tails, clipped runs and
// chunks, prepared chunks must give the same bytes.
#include "drivers/video/compositor/PixelKernels.h"

#include "drivers/video/compositor/PixelRuns.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace talvex;
using namespace talvex::drivers;

namespace {

// The fixed seed gives the same draws on every run with the same standard library, so a failing
// round can be repeated. An added or removed draw changes all the data after it.
struct Random {
    std::mt19937 engine{20270104};
    int In(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }
    uint8_t Byte() { return static_cast<uint8_t>(In(0, 255)); }
};

// Runs of transparent, opaque and partly transparent pixels; `solidOnly`
// leaves out the partly transparent ones.
std::vector<RGBA> Picture(Random& random, size_t count, bool solidOnly = false) {
    std::vector<RGBA> pixels(count);
    size_t i = 0;
    while (i < count) {
        // Kind 0 is transparent, 1 opaque, and 2 draws a new alpha for each pixel, which may also
        // turn out 0 or 255. Runs last 1 to 12 pixels and are cut at the end of the picture.
        int kind = random.In(0, solidOnly ? 1 : 2);
        for (int n = random.In(1, 12); n > 0 && i < count; --n, ++i) {
            uint8_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random.Byte();
            // Transparent pixels get random colours too, so a kernel that lets one through changes
            // the result. Braces evaluate from left to right, which keeps the order of the draws
            // fixed.
            pixels[i] = RGBA{random.Byte(), random.Byte(), random.Byte(), alpha};
        }
    }
    return pixels;
}

// The screen is always opaque.
std::vector<RGBA> Screen(Random& random, size_t count) {
    std::vector<RGBA> pixels(count);
    for (RGBA& p : pixels)
        p = RGBA{random.Byte(), random.Byte(), random.Byte(), 255};
    return pixels;
}

bool Same(const std::vector<RGBA>& a, const std::vector<RGBA>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](RGBA x, RGBA y) {
               return x.red == y.red && x.green == y.green && x.blue == y.blue &&
                      x.alpha == y.alpha;
           });
}

// Pitches count pixels, not bytes, and are at least the width.
struct Case {
    int width, height;
    size_t sourcePitch, targetPitch;
};

Case RandomCase(Random& random) {
    // An AVX2 register holds 8 pixels of four bytes. The widths lie just below, at and just above
    // 8, 16 and 32, so whole vectors and leftover pixels both occur.
    const int widths[] = {1, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 100};
    Case c;
    // The upper bound is the last index of the 13 widths and must follow the table.
    c.width = widths[random.In(0, 12)];
    c.height = random.In(1, 9);
    c.sourcePitch = static_cast<size_t>(c.width + random.In(0, 5));
    c.targetPitch = static_cast<size_t>(c.width + random.In(0, 9));
    return c;
}

TEST(PixelKernels, Avx2GivesThePortableBytes) {
    const PixelKernels* avx2 = Avx2PixelKernels();
    if (!avx2)
        GTEST_SKIP() << "this CPU has no AVX2";
    const PixelKernels& portable = PortablePixelKernels();
    Random random;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Case c = RandomCase(random);
        // Every fourth round, 100 of the 400, uses pictures without partly transparent pixels.
        const bool solid = round % 4 == 0;
        std::vector<RGBA> source = Picture(random, c.sourcePitch * c.height, solid);
        std::vector<RGBA> screen = Screen(random, c.targetPitch * c.height);
        // Runs a kernel on a fresh copy of the screen.
        auto run = [&](const PixelKernels& kernels, auto&& call) {
            // Kernels write in place, so each one starts from its own copy. The whole buffer is
            // returned with the padding right of each row, and a write past the width shows up as
            // a difference.
            std::vector<RGBA> target = screen;
            PixelBlock block{target.data(), c.targetPitch, source.data(),
                             c.sourcePitch, c.width,       c.height};
            call(kernels, block);
            return target;
        };
        auto compare = [&](const char* what, auto&& call) {
            EXPECT_TRUE(Same(run(portable, call), run(*avx2, call))) << what;
        };
        compare("copy", [](const PixelKernels& k, PixelBlock& b) { k.copy(b); });
        compare("copyOpaque", [](const PixelKernels& k, PixelBlock& b) { k.copyOpaque(b); });
        compare("blend", [](const PixelKernels& k, PixelBlock& b) { k.blend(b); });

        // The classified image is the whole source, pitch = width.
        std::vector<RGBA> image = Picture(random, static_cast<size_t>(c.width) * c.height, solid);
        PixelRuns runs;
        ClassifyPixels(image.data(), c.width, c.height, runs);
        // The chunk and run kernels are compared only for images classified as Mixed.
        if (runs.shape == ImageShape::Mixed) {
            std::vector<uint16_t> prepared;
            // The entry may be null. Then prepared stays empty and the comparison with prepared
            // chunks is left out.
            if (avx2->prepareBlend) {
                prepared.resize(runs.chunks.size() * PreparedWords);
                for (size_t row = 0; row < static_cast<size_t>(c.height); ++row)
                    for (size_t chunk = 0; chunk < runs.chunksPerRow; ++chunk) {
                        size_t at = row * runs.chunksPerRow + chunk;
                        // Only chunks that lie wholly within the width are prepared. A shorter
                        // last chunk keeps its zeros but still has its place, so that prepared and
                        // runs.chunks share the same index.
                        if (chunk * ChunkPixels + ChunkPixels <= static_cast<size_t>(c.width))
                            avx2->prepareBlend(image.data() + row * c.width + chunk * ChunkPixels,
                                               prepared.data() + at * PreparedWords);
                    }
            }
            // Drawn once, outside the lambdas, so that both kernels get the same clip. The part
            // stays inside the image: with width 17 and sourceX 5, drawn is 1 to 12.
            const int sourceX = random.In(0, c.width - 1);
            const int drawn = random.In(1, c.width - sourceX);
            // Points the block at the classified image before the call. The inner lambda outlives
            // the parameter call and so copies it; image is still alive and is taken by reference.
            auto withImage = [&](auto&& call) {
                return [&, call](const PixelKernels& k, PixelBlock& b) {
                    b.source = image.data();
                    b.sourcePitch = static_cast<size_t>(c.width);
                    call(k, b);
                };
            };
            compare("blendChunks", withImage([&](const PixelKernels& k, PixelBlock& b) {
                        k.blendChunks(b, runs.chunks.data(), runs.chunksPerRow, nullptr);
                    }));
            if (!prepared.empty())
                compare(
                    "blendChunks prepared", withImage([&](const PixelKernels& k, PixelBlock& b) {
                        // Both kernels get the data that the AVX2 side prepared, and both must
                        // give the same bytes with it.
                        k.blendChunks(b, runs.chunks.data(), runs.chunksPerRow, prepared.data());
                    }));
            compare("blendChunksClipped", withImage([&](const PixelKernels& k, PixelBlock& b) {
                        // The source pointer moves to the first drawn pixel, but the chunk tables
                        // still describe the whole image. The kernel needs sourceX to match the
                        // two.
                        b.source = image.data() + sourceX;
                        b.width = drawn;
                        k.blendChunksClipped(b, runs.chunks.data(), runs.chunksPerRow,
                                             prepared.empty() ? nullptr : prepared.data(), sourceX);
                    }));
            compare("blendRuns", withImage([&](const PixelKernels& k, PixelBlock& b) {
                        b.source = image.data() + sourceX;
                        b.width = drawn;
                        // The runs also keep the columns of the unclipped image, with rowStart
                        // giving access by row, so sourceX is passed here too.
                        k.blendRuns(b, runs.runs.data(), runs.rowStart.data(), sourceX);
                    }));
        }

        // Alpha leaves out 0 and 255, so the mask is a real mixture in every round.
        RGBA color{random.Byte(), random.Byte(), random.Byte(),
                   static_cast<uint8_t>(random.In(1, 254))};
        compare("mask", [&](const PixelKernels& k, PixelBlock& b) {
            // The mask takes a flat count of pixels, not a block, so it covers the padding between
            // rows as well.
            k.mask(b.target, c.targetPitch * c.height, color);
        });
    }
}

} // namespace
