// Damaged files: every reader must return (true or false) without reading
// or writing outside its buffers; the sanitizer build checks the accesses.
#include "Fixtures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <random>

using namespace talvex;
using namespace talvex::test;

namespace {

// Gives the mutations starting files that take different decoding paths: RGB and palette PNG,
// 24-bit, 1-bit and run-length BMP, and PCX with one and three planes.
std::vector<Bytes> Seeds() {
    PngPlan rgb;
    rgb.width = 5;
    rgb.height = 4;
    rgb.colorType = PNG_COLOR_TYPE_RGB;
    rgb.rows.assign(4, Bytes(15, 0x33));
    PngPlan palette;
    palette.width = 6;
    palette.height = 2;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.bitDepth = 4;
    palette.palette = {RGBA{1, 2, 3, 255}, RGBA{4, 5, 6, 255}};
    // Two 4-bit indices share a byte, so six pixels pack into three bytes per row.
    palette.rows.assign(2, Bytes{0x01, 0x10, 0x11});

    // 0xC3 repeats 7 three times and 0x01 is a literal, which fills the first four-byte line.
    Bytes pcxData = {0xC3, 7, 0x01, 0x02, 0xC4, 3};
    Bytes pcxPalette(769, 0x40);
    pcxData.insert(pcxData.end(), pcxPalette.begin(), pcxPalette.end());
    return {
        MakePng(rgb),
        MakePng(palette),
        MakeBmp(3, 2, 24, 0, {}, Bytes(24, 0x77)),
        MakeBmp(10, 2, 1, 0, {}, Bytes(8, 0xA5)),
        MakeBmp(4, 2, 8, 1, {RGBA{9, 9, 9, 255}}, {2, 0, 0, 3, 0, 0, 0, 0, 0, 2, 1, 0, 4, 0, 0, 1}),
        MakePcx(4, 2, 1, 4, pcxData),
        MakePcx(2, 2, 3, 2, Bytes{0xC6, 1, 0xC6, 2}),
    };
}

TEST(DamagedImages, MutatedFilesLoadOrFailCleanly) {
    // The fixed seed repeats the same edits on every run, so a failure can be reproduced; an extra
    // draw anywhere shifts all edits after it.
    std::mt19937 random(12345);
    for (const Bytes& seed : Seeds()) {
        for (int round = 0; round < 300; ++round) {
            Bytes file = seed;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                // Taken from the current size, as an earlier edit may have shortened the file.
                size_t at = random() % file.size();
                switch (random() % 3) {
                case 0:
                    file[at] = static_cast<uint8_t>(random());
                    break;
                case 1:
                    // Flipping one bit always changes the byte, while the random value above may
                    // equal the old one.
                    file[at] ^= static_cast<uint8_t>(1u << (random() % 8));
                    break;
                default:
                    // Keeps at least one byte, so the modulo in the next edit never divides by
                    // zero.
                    file.resize(at + 1);
                    break;
                }
            }
            Surface s;
            if (LoadBytes(file, s)) {
                EXPECT_LE(s.Width(), MaxSurfaceSide);
                EXPECT_LE(s.Height(), MaxSurfaceSide);
                // A loaded picture is whole: every pixel can be read.
                uint32_t sum = 0;
                for (int y = 0; y < s.Height(); ++y)
                    for (int x = 0; x < s.Width(); ++x)
                        sum += s.At(x, y).alpha;
                (void)sum;
            }
        }
    }
}

} // namespace
