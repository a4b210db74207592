// The PNG, BMP and PCX readers behind Surface::Load, with generated files.
#include "Fixtures.h"
#include "common/image/ImageReaders.h"

#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <zlib.h>

using namespace talvex;
using namespace talvex::test;

namespace {

RGBA Px(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return RGBA{r, g, b, a};
}

TEST(PngReader, SixteenBitRgbArrivesAsEightBitOpaque) {
    PngPlan plan;
    plan.width = 2;
    plan.colorType = PNG_COLOR_TYPE_RGB;
    plan.bitDepth = 16;
    // Big-endian samples: the high byte survives.
    plan.rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00}};
    Surface s;
    ASSERT_TRUE(LoadBytes(MakePng(plan), s));
    ASSERT_EQ(s.Width(), 2);
    ASSERT_EQ(s.Height(), 1);
    EXPECT_EQ(s.At(0, 0), Px(0x12, 0x56, 0x9A));
    EXPECT_EQ(s.At(1, 0), Px(0xFF, 0x00, 0x80));
}

TEST(PngReader, PaletteTransparencyBecomesAlpha) {
    PngPlan plan;
    plan.width = 3;
    plan.colorType = PNG_COLOR_TYPE_PALETTE;
    plan.palette = {Px(10, 20, 30), Px(40, 50, 60), Px(70, 80, 90)};
    plan.transparency = {0, 128};
    plan.rows = {{2, 0, 1}};
    Surface s;
    ASSERT_TRUE(LoadBytes(MakePng(plan), s));
    EXPECT_EQ(s.Width(), 3);
    // Entries past the tRNS list stay opaque.
    EXPECT_EQ(s.At(0, 0), Px(70, 80, 90));
    EXPECT_EQ(s.At(1, 0), Px(10, 20, 30, 0));
    EXPECT_EQ(s.At(2, 0), Px(40, 50, 60, 128));
}

TEST(PngReader, IndexPastThePaletteIsBlack) {
    PngPlan plan;
    plan.width = 2;
    plan.colorType = PNG_COLOR_TYPE_PALETTE;
    plan.palette = {Px(10, 20, 30)};
    plan.rows = {{0, 7}};
    Bytes png = MakePng(plan);
    ASSERT_FALSE(png.empty());
    Surface s;
    ASSERT_TRUE(LoadBytes(png, s));
    EXPECT_EQ(s.At(0, 0), Px(10, 20, 30));
    EXPECT_EQ(s.At(1, 0), OpaqueBlack);
}

TEST(PngReader, GrayBelowEightBitsIsScaled) {
    PngPlan plan;
    plan.width = 4;
    plan.colorType = PNG_COLOR_TYPE_GRAY;
    plan.bitDepth = 2;
    plan.rows = {{0b00011011}};
    Surface s;
    ASSERT_TRUE(LoadBytes(MakePng(plan), s));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(s.At(x, 0), Px(85 * x, 85 * x, 85 * x)) << x;
}

TEST(PngReader, GrayAlphaAndRgbaKeepAlpha) {
    PngPlan gray;
    gray.width = 1;
    gray.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    gray.rows = {{200, 7}};
    Surface s;
    ASSERT_TRUE(LoadBytes(MakePng(gray), s));
    EXPECT_EQ(s.At(0, 0), Px(200, 200, 200, 7));

    PngPlan rgba;
    rgba.width = 1;
    rgba.colorType = PNG_COLOR_TYPE_RGBA;
    rgba.rows = {{1, 2, 3, 4}};
    ASSERT_TRUE(LoadBytes(MakePng(rgba), s));
    EXPECT_EQ(s.At(0, 0), Px(1, 2, 3, 4));
}

TEST(PngReader, DamagedFilesFailWithoutEndingTheProgram) {
    PngPlan plan;
    plan.width = 8;
    plan.height = 8;
    plan.colorType = PNG_COLOR_TYPE_RGB;
    plan.rows.assign(8, Bytes(24, 0x55));
    const Bytes good = MakePng(plan);

    Bytes truncated(good.begin(), good.begin() + good.size() / 2);
    Bytes badCrc = good;
    badCrc[30] ^= 0xFF; // inside IHDR, so its CRC no longer matches
    Surface s;
    EXPECT_TRUE(ReadPng(FileWith(good).get(), s));
    EXPECT_FALSE(ReadPng(FileWith(truncated).get(), s));
    EXPECT_FALSE(ReadPng(FileWith(badCrc).get(), s));
    // Load goes on to the other readers and returns normally.
    LoadBytes(truncated, s);
}

TEST(PngReader, HugeDeclaredSizeIsRefusedBeforeAllocation) {
    PngPlan plan;
    plan.width = 4;
    plan.height = 1;
    plan.colorType = PNG_COLOR_TYPE_RGBA;
    plan.rows = {Bytes(16, 1)};
    Bytes png = MakePng(plan);
    // Rewrite IHDR to 16000 x 16000 and fix its CRC: 1 GB of pixels that
    // a few dozen bytes of data cannot hold.
    png[16] = 0;
    png[17] = 0;
    png[18] = 0x3E;
    png[19] = 0x80;
    png[20] = 0;
    png[21] = 0;
    png[22] = 0x3E;
    png[23] = 0x80;
    uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + 12, 17));
    png[29] = crc >> 24;
    png[30] = crc >> 16;
    png[31] = crc >> 8;
    png[32] = crc;
    Surface s;
    EXPECT_FALSE(ReadPng(FileWith(png).get(), s));
}

} // namespace

namespace {

TEST(BmpReader, OneBitRowsArePaddedToFourBytes) {
    // Width 10: two bytes of bits and two of padding per row, bottom row first.
    Bytes data = {0b10000000, 0b01000000, 0xEE, 0xEE,  // row 1 (bottom)
                  0b01000000, 0b10000000, 0xEE, 0xEE}; // row 0 (top)
    Surface s;
    ASSERT_TRUE(LoadBytes(MakeBmp(10, 2, 1, 0, {}, data), s));
    ASSERT_EQ(s.Width(), 10);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(s.At(x, 1), (x == 0 || x == 9) ? OpaqueWhite : OpaqueBlack) << x;
        EXPECT_EQ(s.At(x, 0), (x == 1 || x == 8) ? OpaqueWhite : OpaqueBlack) << x;
    }
}

TEST(BmpReader, TwentyFourBitUsesHeaderPadding) {
    // 1 x 2 pixels, 3 bytes each plus one padding byte per row.
    Bytes data = {1, 2, 3, 0, 4, 5, 6, 0};
    Surface s;
    ASSERT_TRUE(LoadBytes(MakeBmp(1, 2, 24, 0, {}, data), s));
    EXPECT_EQ(s.At(0, 1), Px(3, 2, 1));
    EXPECT_EQ(s.At(0, 0), Px(6, 5, 4));
}

TEST(BmpReader, EightBitIndexPastPaletteIsBlack) {
    Bytes data = {0, 1, 5, 0};
    Surface s;
    ASSERT_TRUE(LoadBytes(MakeBmp(3, 1, 8, 0, {Px(9, 8, 7), Px(1, 2, 3)}, data), s));
    EXPECT_EQ(s.At(0, 0), Px(9, 8, 7));
    EXPECT_EQ(s.At(1, 0), Px(1, 2, 3));
    EXPECT_EQ(s.At(2, 0), OpaqueBlack);
}

TEST(BmpReader, Rle8RunsAndEarlyEnd) {
    const std::vector<RGBA> palette = {Px(0, 0, 0), Px(255, 0, 0), Px(0, 255, 0)};
    // 4 x 2: bottom row two runs, then end of bitmap before the top row.
    Bytes early = {2, 1, 2, 2, 0, 0, 0, 1};
    Surface s;
    ASSERT_TRUE(LoadBytes(MakeBmp(4, 2, 8, 1, palette, early), s));
    EXPECT_EQ(s.At(0, 1), Px(255, 0, 0));
    EXPECT_EQ(s.At(3, 1), Px(0, 255, 0));
    // Never reached: transparent black.
    EXPECT_EQ(s.At(0, 0), RGBA{});

    // Absolute run of three (odd: one padding byte), then a full run.
    Bytes absolute = {0, 3, 1, 2, 1, 0, 1, 2, 4, 2, 0, 1};
    ASSERT_TRUE(LoadBytes(MakeBmp(4, 2, 8, 1, palette, absolute), s));
    EXPECT_EQ(s.At(0, 1), Px(255, 0, 0));
    EXPECT_EQ(s.At(1, 1), Px(0, 255, 0));
    EXPECT_EQ(s.At(2, 1), Px(255, 0, 0));
    EXPECT_EQ(s.At(3, 1), Px(0, 255, 0));
    EXPECT_EQ(s.At(0, 0), Px(0, 255, 0));
    EXPECT_EQ(s.At(3, 0), Px(0, 255, 0));
}

TEST(BmpReader, Rle8OverflowsAndTruncationFail) {
    const std::vector<RGBA> palette = {Px(1, 1, 1)};
    const std::vector<Bytes> bad = {
        {9, 0, 0, 1},                         // run of 9 in 8 pixels
        {0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // absolute run of 9
        {0, 2, 5, 2},                         // delta past the end
        {4, 0},                               // file ends before the picture is complete
    };
    for (const Bytes& data : bad) {
        Surface s;
        EXPECT_FALSE(ReadBmp(FileWith(MakeBmp(4, 2, 8, 1, palette, data)).get(), s));
    }
}

TEST(BmpReader, BadHeadersAreRefused) {
    Bytes good = MakeBmp(2, 2, 32, 0, {}, Bytes(16, 7));
    Surface s;
    ASSERT_TRUE(ReadBmp(FileWith(good).get(), s));

    Bytes truncatedHeader(good.begin(), good.begin() + 30);
    Bytes truncatedData(good.begin(), good.end() - 1);
    const std::vector<Bytes> bad = {
        truncatedHeader,
        truncatedData,
        MakeBmp(4, -2, 8, 1, {}, {4, 0, 0, 1}),         // top-down run-length
        MakeBmp(20000, 1, 32, 0, {}, Bytes(16, 7)),     // wider than allowed
        MakeBmp(16000, 16000, 24, 0, {}, Bytes(16, 7)), // data cannot be in the file
        MakeBmp(16000, 16000, 8, 1, {}, {0, 1}),        // RLE8 far beyond its data
        MakeBmp(2, 2, 2, 0, {}, Bytes(16, 7)),          // unsupported bit count
        MakeBmp(2, 2, 24, 3, {}, Bytes(16, 7)),         // bit fields need 16 or 32 bits
        MakeBmp(2, 2, 8, 2, {}, Bytes(16, 7)),          // RLE4 needs 4 bits
        MakeBmp(2, 2, 32, 4, {}, Bytes(16, 7)),         // JPEG inside
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(ReadBmp(FileWith(bad[i]).get(), s)) << i;
}

TEST(BmpReader, TopDownRowsAndSixteenBits) {
    // 2 x 2, 16 bits RGB555, top row first: rows of two pixels, no padding.
    Bytes data;
    for (unsigned v : {0x7C00u, 0x03E0u, 0x001Fu, 0x4210u})
        Put16(data, v);
    Surface s;
    ASSERT_TRUE(LoadBytes(MakeBmp(2, -2, 16, 0, {}, data), s));
    EXPECT_EQ(s.At(0, 0), Px(255, 0, 0));
    EXPECT_EQ(s.At(1, 0), Px(0, 255, 0));
    EXPECT_EQ(s.At(0, 1), Px(0, 0, 255));
    EXPECT_EQ(s.At(1, 1), Px(132, 132, 132)); // 10000 widened by repeating its bits
}

TEST(BmpReader, Rle4RunsAbsoluteDeltaAndEndOfLine) {
    const std::vector<RGBA> palette = {Px(0, 0, 0), Px(10, 0, 0), Px(20, 0, 0), Px(30, 0, 0)};
    // 5 x 3. Bottom row: a run of three alternating 1 and 2, end of line.
    // Middle row: an absolute run of five (3 bytes and a pad byte), end of
    // line. Top row: a delta of four right, one pixel 3, end of bitmap.
    Bytes data = {3, 0x12, 0, 0, 0, 5, 0x31, 0x23, 0x10, 0xEE, 0, 0, 0, 2, 4, 0, 1, 0x30, 0, 1};
    Surface s;
    ASSERT_TRUE(LoadBytes(MakeBmp(5, 3, 4, 2, palette, data), s));
    const RGBA none{};
    const std::vector<RGBA> expected = {
        none,       none,       none,       none,       palette[3], // top
        palette[3], palette[1], palette[2], palette[3], palette[1], // middle
        palette[1], palette[2], palette[1], none,       none};      // bottom
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(s.At(i % 5, i / 5), expected[i]) << i;
}

TEST(BmpReader, OneBitUsesItsPalette) {
    Bytes data = {0b01000000, 0, 0, 0};
    Surface s;
    ASSERT_TRUE(LoadBytes(MakeBmp(2, 1, 1, 0, {Px(1, 2, 3), Px(4, 5, 6)}, data), s));
    EXPECT_EQ(s.At(0, 0), Px(1, 2, 3));
    EXPECT_EQ(s.At(1, 0), Px(4, 5, 6));
}

TEST(BmpReader, Os2CoreHeader) {
    Bytes file{'B', 'M'};
    Put32(file, 0);
    Put32(file, 0);
    Put32(file, 14 + 12 + 2 * 3); // pixel data after a two-entry palette
    Put32(file, 12);
    Put16(file, 2);
    Put16(file, 1);
    Put16(file, 1);
    Put16(file, 8);
    file.insert(file.end(), {10, 20, 30, 40, 50, 60}); // blue, green, red
    file.insert(file.end(), {1, 0, 0, 0});
    Set16(file, 2, static_cast<unsigned>(file.size()));
    Surface s;
    ASSERT_TRUE(LoadBytes(file, s));
    EXPECT_EQ(s.At(0, 0), Px(60, 50, 40));
    EXPECT_EQ(s.At(1, 0), Px(30, 20, 10));
}

Bytes GrayPalette() {
    Bytes palette{12};
    for (int i = 0; i < 256; ++i)
        palette.insert(palette.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7});
    return palette;
}

TEST(PcxReader, OnePlaneWithRunsAndLiteralC0) {
    // 4 x 2, four bytes per line. 0xC0 is a literal; 0xC3 repeats 5 three times.
    Bytes data = {0xC0, 0xC3, 5,        // line 0: C0 5 5 5
                  0xC2, 1,    0xC5, 2}; // line 1: 1 1 2 2 (the run of five is cut)
    Bytes palette = GrayPalette();
    data.insert(data.end(), palette.begin(), palette.end());
    Surface s;
    ASSERT_TRUE(LoadBytes(MakePcx(4, 2, 1, 4, data), s));
    EXPECT_EQ(s.At(0, 0), Px(0xC0, 0x3F, 7));
    EXPECT_EQ(s.At(1, 0), Px(5, 250, 7));
    EXPECT_EQ(s.At(3, 0), Px(5, 250, 7));
    EXPECT_EQ(s.At(1, 1), Px(1, 254, 7));
    EXPECT_EQ(s.At(2, 1), Px(2, 253, 7));
}

TEST(PcxReader, ThreePlanesAndEarlyEnd) {
    // 2 x 2, bytes per line 2: red red green green blue blue.
    Bytes data = {10, 11, 20, 21, 30, 31, // line 0
                  40, 41, 50};            // line 1 ends early
    Surface s;
    ASSERT_TRUE(LoadBytes(MakePcx(2, 2, 3, 2, data), s));
    EXPECT_EQ(s.At(0, 0), Px(10, 20, 30));
    EXPECT_EQ(s.At(1, 0), Px(11, 21, 31));
    EXPECT_EQ(s.At(0, 1), RGBA{});
    EXPECT_EQ(s.At(1, 1), RGBA{});
}

TEST(PcxReader, TextFileLoadsThroughThePcxReader) {
    // Bytes 4..11 give x 0x4141..0x4143 and y 0x4141..0x4142: a 3 x 2
    // picture; the plane count is a letter, so nothing is decoded.
    std::string text = "Hi, AAAACABA this is only a text file, not a picture at all. ";
    while (text.size() < 2000)
        text += "More words follow here. ";
    Bytes bytes(text.begin(), text.end());
    Surface s;
    ASSERT_TRUE(LoadBytes(bytes, s));
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.Height(), 2);
    EXPECT_EQ(s.At(2, 1), RGBA{});
}

TEST(PcxReader, BadHeadersAreRefused) {
    const std::vector<Bytes> bad = {
        Bytes(100, 0),                                 // shorter than the header
        MakePcx(0x10000 - 1, 1, 1, 0xFFFF, {}),        // wider than allowed
        MakePcx(16000, 16000, 1, 16000, Bytes(64, 0)), // lines cannot be in the file
        MakePcx(8, 1, 1, 4, Bytes(64, 0)),             // row longer than its line
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        Surface s;
        EXPECT_FALSE(ReadPcx(FileWith(bad[i]).get(), s)) << i;
    }
    // x-max below x-min: no positive width.
    Bytes backwards = MakePcx(4, 1, 1, 4, Bytes(800, 0));
    Set16(backwards, 4, 10);
    Surface s;
    EXPECT_FALSE(ReadPcx(FileWith(backwards).get(), s));
}

TEST(SurfaceLoad, ReadsFromTheCurrentPosition) {
    PngPlan plan;
    plan.colorType = PNG_COLOR_TYPE_RGB;
    plan.rows = {{1, 2, 3}};
    Bytes file = {'x', 'y', 'z'};
    Bytes png = MakePng(plan);
    file.insert(file.end(), png.begin(), png.end());
    FilePtr f = FileWith(file);
    std::fseek(f.get(), 3, SEEK_SET);
    Surface s;
    ASSERT_TRUE(s.Load(f.get()));
    EXPECT_EQ(s.At(0, 0), Px(1, 2, 3));
    EXPECT_FALSE(s.Load(nullptr));
}

} // namespace
