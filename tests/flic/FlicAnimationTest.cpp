/*
 * Checks the FLIC decoder against small files built byte by byte, covering headers, palette and
 * pixel chunks, playback order and damaged data. A test assembles chunk bytes, wraps them into
 * frames and a file, and passes that to Open. It then calls DecodeNextFrame and compares Indices,
 * Palette or the counters with values worked out by hand. The picture persists between chunks and
 * frames, so delta chunks change only part of it, and a frame that decodes nothing leaves the
 * previous picture standing. Frames that end a playback sequence act as the ring frame, which
 * leads back to the second frame.
 */
#include "graphics/FlicAnimation.h"

#include "support/FlicTestFiles.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::test;

using namespace flictest;

namespace {

// Opens a one-pass file whose first frame is `first` and decodes it.
void DecodeOne(FlicAnimation& animation, const Header& header, const Bytes& first) {
    // The frame goes in twice because the last one in the file is the ring frame and is not
    // counted: two stored frames give a FrameCount of 1.
    EXPECT_TRUE(animation.Open(TempFile(File(header, {first, first}))));
    EXPECT_TRUE(animation.DecodeNextFrame());
}

// Indices holds the picture row after row without padding, so line y starts at y * Width.
Bytes Row(const FlicAnimation& a, int y) {
    auto begin = a.Indices().begin() + static_cast<long>(y) * a.Width();
    return Bytes(begin, begin + a.Width());
}

} // namespace

TEST(FlicAnimation, HeaderValuesAndRefusedHeaders) {
    FlicAnimation good;
    Header h;
    h.width = 7;
    h.height = 3;
    h.speed = 66;
    ASSERT_TRUE(good.Open(TempFile(File(h, {FillFrame(7, 3, 1), FillFrame(7, 3, 1)}))));
    EXPECT_TRUE(good.IsOpen());
    EXPECT_EQ(7, good.Width());
    EXPECT_EQ(3, good.Height());
    EXPECT_EQ(66, good.Speed());
    EXPECT_EQ(1, good.FrameCount());
    EXPECT_EQ(0, good.FrameCounter());

    struct Case {
        const char* what;
        int width, height, depth;
    };
    // Each case breaks one limit and keeps the other values valid, so a refusal can only come from
    // that limit. The size cases go over by exactly one.
    const Case refused[] = {
        {"depth 16", 4, 2, 16},
        {"width 0", 0, 2, 8},
        {"height 0", 4, 0, 8},
        {"width above 16384", 16385, 1, 8},
        {"height above 16384", 1, 16385, 8},
    };
    for (const Case& c : refused) {
        Header bad;
        bad.width = c.width;
        bad.height = c.height;
        bad.depth = c.depth;
        FlicAnimation a;
        // The frame data need not match the header's size, since the header alone must cause the
        // refusal.
        EXPECT_FALSE(a.Open(TempFile(File(bad, {FillFrame(1, 1, 1)})))) << c.what;
        EXPECT_FALSE(a.IsOpen()) << c.what;
        // Decoding after a refused Open reports false. This differs from a damaged frame in an
        // opened file, where DecodeNextFrame still returns true.
        EXPECT_FALSE(a.DecodeNextFrame()) << c.what;
    }

    FlicAnimation none;
    EXPECT_FALSE(none.Open(nullptr));
    FlicAnimation shortHeader;
    // 100 bytes are fewer than the 128 of a FLIC header.
    EXPECT_FALSE(shortHeader.Open(TempFile(Bytes(100, 0))));
}

TEST(FlicAnimation, HeaderIsReadAtTheStreamsPosition) {
    Header h;
    h.width = 2;
    h.height = 1;
    FlicAnimation a;
    // The file does not begin at the start of the stream here, so the frame must also be found
    // relative to the position at Open. Pixels of 5 show that the first frame was reached.
    ASSERT_TRUE(a.Open(TempFile(File(h, {FillFrame(2, 1, 5), FillFrame(2, 1, 6)}), 37)));
    a.DecodeNextFrame();
    EXPECT_EQ((Bytes{5, 5}), a.Indices());
}

TEST(FlicAnimation, PaletteChunks) {
    // COLOR_64: one packet of 64 colours with components 0..63.
    Bytes color64;
    Put16(color64, 1);
    color64.push_back(0);
    color64.push_back(64);
    for (int i = 0; i < 64; ++i)
        color64.insert(color64.end(), {uint8_t(i), uint8_t(63 - i), uint8_t(i)});
    FlicAnimation a;
    DecodeOne(a, Header{}, Frame({{Color64, color64}}));
    // Six-bit components are scaled by 4, so the brightest value 63 becomes 252 and not 255.
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(i * 4, a.Palette()[i].red);
        EXPECT_EQ((63 - i) * 4, a.Palette()[i].green);
    }
    EXPECT_EQ(252, a.Palette()[63].red);

    // COLOR_256: skips advance the index, and every chunk starts at 0.
    Bytes skips;
    Put16(skips, 2);
    // The first packet skips 2 and sets index 2, leaving the index at 3. The second skips 3 more
    // and sets 6 and 7.
    skips.insert(skips.end(), {2, 1, 10, 20, 30, 3, 2, 40, 50, 60, 70, 80, 90});
    Bytes again;
    Put16(again, 1);
    // Skipping 1 from a fresh start sets index 1; an index carried over from the previous chunk
    // would have reached 9 instead.
    again.insert(again.end(), {1, 1, 200, 201, 202});
    FlicAnimation b;
    DecodeOne(b, Header{}, Frame({{Color256, skips}, {Color256, again}}));
    EXPECT_EQ(0, b.Palette()[0].red);
    EXPECT_EQ(200, b.Palette()[1].red);
    EXPECT_EQ(10, b.Palette()[2].red);
    EXPECT_EQ(30, b.Palette()[2].blue);
    EXPECT_EQ(40, b.Palette()[6].red);
    EXPECT_EQ(90, b.Palette()[7].blue);

    // A count byte of 0 means 256 colours.
    Bytes all;
    Put16(all, 1);
    all.insert(all.end(), {0, 0});
    for (int i = 0; i < 256; ++i)
        all.insert(all.end(), {uint8_t(i), 0, uint8_t(255 - i)});
    FlicAnimation c;
    DecodeOne(c, Header{}, Frame({{Color256, all}}));
    EXPECT_EQ(255, c.Palette()[255].red);
    EXPECT_EQ(255, c.Palette()[0].blue);
}

TEST(FlicAnimation, PictureChunks) {
    Header h;
    h.width = 8;
    h.height = 3;

    // DELTA_FLC: skip one line, then a run of -3 pairs of (1, 2); on the next
    // line the last pixel is set and one literal pair copied.
    Bytes flc;
    Put16(flc, 2);
    Put16(flc, 0xFFFF); // skip 1 line
    Put16(flc, 1);      // one packet
    // Column skip 1, then the pair three times, fills columns 1 to 6 and leaves both edge pixels
    // at 0.
    flc.insert(flc.end(), {1, uint8_t(-3), 1, 2});
    // A word with the top bit set and the next one clear holds the line's last pixel in its low
    // byte. The packet count for the same line still follows.
    Put16(flc, 0x8000 | 9); // last pixel 9
    Put16(flc, 1);
    flc.insert(flc.end(), {0, 1, 7, 8});
    FlicAnimation d;
    DecodeOne(d, h, Frame({{DeltaFlc, flc}}));
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0, 0, 0, 0}), Row(d, 0));
    EXPECT_EQ((Bytes{0, 1, 2, 1, 2, 1, 2, 0}), Row(d, 1));
    EXPECT_EQ((Bytes{7, 8, 0, 0, 0, 0, 0, 9}), Row(d, 2));

    // BYTE_RUN: positive counts repeat, negative counts copy.
    Bytes run;
    for (int y = 0; y < 3; ++y)
        run.insert(run.end(), {2, 3, 4, uint8_t(-5), 5, 6, 7, 8, 9});
    // Each line is 3 repeated pixels plus 5 copied ones, exactly the width of 8.
    FlicAnimation r;
    DecodeOne(r, h, Frame({{ByteRun, run}}));
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ((Bytes{4, 4, 4, 5, 6, 7, 8, 9}), Row(r, y));

    // DELTA_FLI: from line 1, one line of two packets on top of a copy.
    Bytes fli;
    Put16(fli, 1);
    Put16(fli, 1);
    // Signs work the other way round from BYTE_RUN: 2 copies 3 and 4 into columns 1 and 2, and -2
    // repeats 9. The second skip counts from column 3, so the 9s land in columns 4 and 5.
    fli.insert(fli.end(), {2, 1, 2, 3, 4, 1, uint8_t(-2), 9});
    FlicAnimation f;
    DecodeOne(f, h, Frame({{FliCopy, Bytes(24, 1)}, {DeltaFli, fli}}));
    EXPECT_EQ((Bytes{1, 1, 1, 1, 1, 1, 1, 1}), Row(f, 0));
    EXPECT_EQ((Bytes{1, 3, 4, 1, 9, 9, 1, 1}), Row(f, 1));

    // BLACK clears what FLI_COPY wrote; unknown chunk types are skipped.
    FlicAnimation b;
    DecodeOne(b, h,
              Frame({{FliCopy, Bytes(24, 3)}, {Black, {}}, {18, Bytes(5, 0xFF)}, {ByteRun, run}}));
    EXPECT_EQ((Bytes{4, 4, 4, 5, 6, 7, 8, 9}), Row(b, 0));
    // In the frame above, BYTE_RUN overwrites whatever BLACK did, so the clearing needs a frame
    // that ends with BLACK.
    FlicAnimation k;
    DecodeOne(k, h, Frame({{FliCopy, Bytes(24, 3)}, {Black, {}}}));
    EXPECT_EQ(Bytes(24, 0), k.Indices());
}

TEST(FlicAnimation, RenderWritesOpaquePaletteColours) {
    Header h;
    h.width = 2;
    h.height = 1;
    Bytes pal;
    Put16(pal, 1);
    pal.insert(pal.end(), {0, 2, 10, 20, 30, 40, 50, 60});
    // The indices run opposite to the palette order, so output that ignored them would come out
    // swapped.
    Bytes pixels = {1, 0};
    FlicAnimation a;
    Bytes frame = Frame({{Color256, pal}, {FliCopy, pixels}});
    ASSERT_TRUE(a.Open(TempFile(File(h, {frame, frame}))));
    RGBA out[2];
    ASSERT_TRUE(a.RenderNextFrame(out));
    EXPECT_EQ((RGBA{40, 50, 60, 255}), out[0]);
    EXPECT_EQ((RGBA{10, 20, 30, 255}), out[1]);
}

TEST(FlicAnimation, RingFrameOrderAndFrameCounter) {
    Header h;
    h.width = 1;
    h.height = 1;
    // Three frames, then the ring frame (value 9).
    Bytes file =
        File(h, {FillFrame(1, 1, 1), FillFrame(1, 1, 2), FillFrame(1, 1, 3), FillFrame(1, 1, 9)});
    FlicAnimation a;
    ASSERT_TRUE(a.Open(TempFile(file)));
    EXPECT_EQ(3, a.FrameCount());
    std::vector<int> values, counters;
    for (int i = 0; i < 10; ++i) {
        a.DecodeNextFrame();
        values.push_back(a.Indices()[0]);
        counters.push_back(a.FrameCounter());
    }
    // The first frame appears only once. After frame 3 comes the ring frame, which stands for
    // frame 1 and sets the counter to 1, and playback then goes on with frame 2.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 9, 2, 3, 9, 2, 3, 9}), values);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1}), counters);
}

TEST(FlicAnimation, OlderFliKindPlaysFromTheEndOfTheHeader) {
    Header h;
    h.width = 1;
    h.height = 1;
    h.fli = true;
    h.speed = 7; // 1/70 seconds
    FlicAnimation a;
    ASSERT_TRUE(
        a.Open(TempFile(File(h, {FillFrame(1, 1, 1), FillFrame(1, 1, 2), FillFrame(1, 1, 9)}))));
    // 7/70 of a second is 100 milliseconds, the unit Speed reports for both kinds.
    EXPECT_EQ(100, a.Speed());
    std::vector<int> values;
    for (int i = 0; i < 6; ++i) {
        a.DecodeNextFrame();
        values.push_back(a.Indices()[0]);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 9, 2, 9, 2}), values);
}

TEST(FlicAnimation, DamagedFramesStopWithoutWritingOutside) {
    Header h;
    h.width = 4;
    h.height = 2;
    const Bytes fill = Bytes(8, 5);
    Bytes longRun = {0, 9, 1}; // a run of 9 in a line of 4
    Bytes farLines;
    Put16(farLines, 1);
    Put16(farLines, 0xFF00); // skips 256 lines
    Put16(farLines, 0);
    Bytes lastPixelFar;
    Put16(lastPixelFar, 1);
    Put16(lastPixelFar, 0xFFF0); // skip 16 lines
    Put16(lastPixelFar, 0x8000 | 7);
    Bytes wideCopy;
    Put16(wideCopy, 1);
    Put16(wideCopy, 1);
    wideCopy.insert(wideCopy.end(), {3, 2, 1, 1, 1, 1}); // 2 pairs from column 3
    Bytes manyLines;
    Put16(manyLines, 0xFFFF);
    Bytes fliPastEnd;
    Put16(fliPastEnd, 1);
    Put16(fliPastEnd, 5);
    Bytes palettePastEnd;
    Put16(palettePastEnd, 2);
    // Ten colours from index 250 would end at 259. The 30 bytes added next supply all ten, so the
    // index is what goes out of range, not the data.
    palettePastEnd.insert(palettePastEnd.end(), {250, 10});
    palettePastEnd.resize(palettePastEnd.size() + 30, 1);
    Bytes fliWide;
    Put16(fliWide, 0);
    Put16(fliWide, 1);
    // Two pixels from column 3 would need column 4, one past the line.
    fliWide.insert(fliWide.end(), {1, 3, 2, 1, 1});

    struct Case {
        const char* what;
        Chunk bad;
    };
    const Case cases[] = {
        {"byte run past the line", {ByteRun, longRun}},
        {"byte run cut short", {ByteRun, {0, 2}}},
        {"delta flc skips past the picture", {DeltaFlc, farLines}},
        {"delta flc last pixel below the picture", {DeltaFlc, lastPixelFar}},
        {"delta flc pairs past the line", {DeltaFlc, wideCopy}},
        {"delta flc line count beyond the data", {DeltaFlc, manyLines}},
        {"delta fli lines below the picture", {DeltaFli, fliPastEnd}},
        {"delta fli packet past the line", {DeltaFli, fliWide}},
        {"palette past index 255", {Color256, palettePastEnd}},
        {"copy cut short", {FliCopy, {1, 2}}},
    };
    for (const Case& c : cases) {
        // The bad chunk stops the frame: the chunk after it is not applied.
        Bytes frame = Frame({{FliCopy, fill}, c.bad, {Black, {}}});
        FlicAnimation a;
        ASSERT_TRUE(a.Open(TempFile(File(h, {frame, frame})))) << c.what;
        EXPECT_TRUE(a.DecodeNextFrame()) << c.what;
        // Only an all-zero picture is ruled out, because that would mean BLACK ran. The bad chunk
        // may have changed some pixels before it stopped, so comparing with the fill would be too
        // strict.
        EXPECT_NE(Bytes(8, 0), a.Indices()) << c.what;
    }

    // A chunk whose size runs past its frame, and a chunk of size 0.
    for (uint32_t size : {0u, 3u, 5000u}) {
        Bytes frame = Frame({{FliCopy, fill}, {Black, {}}});
        // The offset passes the 16-byte frame header, the 6-byte chunk header and 8 pixels,
        // reaching the size field of BLACK. Sizes 0 and 3 are smaller than a chunk header;
        // stepping on by 0 would never get past the chunk.
        Set32(frame, 16 + 6 + 8, size);
        FlicAnimation a;
        ASSERT_TRUE(a.Open(TempFile(File(h, {frame, frame}))));
        EXPECT_TRUE(a.DecodeNextFrame());
        EXPECT_EQ(fill, a.Indices()) << size;
    }

    // A frame that runs past the end of the file decodes its complete chunks.
    {
        Bytes frame = Frame({{FliCopy, fill}, {Black, {}}});
        // The frame claims 1 GiB, far more than the file holds.
        Set32(frame, 0, 1u << 30);
        Bytes file = File(h, {frame});
        // Cutting 3 bytes leaves half of BLACK's 6-byte header, so only the copy is complete.
        file.resize(file.size() - 3);
        FlicAnimation a;
        ASSERT_TRUE(a.Open(TempFile(file)));
        // Decoding goes on past the only stored frame: each call must still succeed and keep the
        // picture.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(a.DecodeNextFrame());
        EXPECT_EQ(fill, a.Indices());
    }

    // Frame offsets that point past the end of the file decode nothing.
    {
        Bytes file = File(h, {FillFrame(4, 2, 5), FillFrame(4, 2, 6)});
        // Bytes 80 and 84 of the header hold the offsets of the first and second frames. The
        // second value would turn negative if read as a signed 32-bit number.
        Set32(file, 80, 0x7FFFFFF0);
        Set32(file, 84, 0xFFFFFFFF);
        FlicAnimation a;
        ASSERT_TRUE(a.Open(TempFile(file)));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(a.DecodeNextFrame());
        // The picture keeps the zeros it had after Open.
        EXPECT_EQ(Bytes(8, 0), a.Indices());
    }
}
