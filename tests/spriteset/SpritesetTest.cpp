// Reading and writing .rss spritesets.
#include "common/Spriteset.h"

#include "support/ByteWriter.h"
#include "support/FullFileSystem.h"
#include "support/Scratch.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace talvex;
using namespace talvex::test;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the 128-byte file header: magic at 0, version at 4, two zero bytes, width at 8, height at
// 10, direction count at 12, the base from 14 to 21, and zeros up to 128. Tests below patch bytes
// 3 and 4 directly, so these offsets must hold.
Bytes Header(unsigned version, unsigned width, unsigned height, unsigned directions,
             SpritesetBase base = {1, 2, 3, 4}) {
    Bytes out{'.', 'r', 's', 's'};
    Put16(out, version);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    Put16(out, directions);
    Put16(out, base.x1);
    Put16(out, base.y1);
    Put16(out, base.x2);
    Put16(out, base.y2);
    out.resize(128, 0);
    return out;
}

// Every pixel of a frame is (tag, tag, tag, 255).
void PutPixels(Bytes& out, unsigned count, uint8_t tag) {
    // Appends four bytes per pixel, so the tag read back later tells which frame a pixel came
    // from.
    for (unsigned i = 0; i < count; ++i) {
        out.insert(out.end(), {tag, tag, tag, 255});
    }
}

// A direction header is 64 bytes with the frame count in front. The padding is measured from
// `start`, because `out` already holds what came before.
void PutDirection(Bytes& out, unsigned frames) {
    size_t start = out.size();
    Put16(out, frames);
    out.resize(start + 64, 0);
}

// A frame header is 32 bytes, and its pixels follow directly.
void PutFrameHeader(Bytes& out, unsigned width, unsigned height, unsigned delay) {
    size_t start = out.size();
    Put16(out, width);
    Put16(out, height);
    Put16(out, delay);
    out.resize(start + 32, 0);
}

std::string TempPath(const std::string& name) {
    std::filesystem::create_directories(ScratchRoot() + "/spriteset");
    return ScratchRoot() + "/spriteset/" + name;
}

FilePtr WriteFile(const Bytes& bytes) {
    std::string path = TempPath("case.rss");
    FilePtr out(std::fopen(path.c_str(), "wb"));
    std::fwrite(bytes.data(), 1, bytes.size(), out.get());
    // Closing flushes the buffered bytes; without it the reopened stream could see a short file.
    // Every call rewrites the same path, so a returned stream has to be used up before the next
    // call.
    out.reset();
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

// Version 2, 2 × 2 frames: direction 0 with frames delays 3 and 4, direction
// 1 empty, direction 2 with one frame of delay 9.
Bytes SmallVersion2() {
    // The file has 464 bytes: 128 for the header, three direction headers of 64, and three frames
    // of 32 + 16. The frame headers carry size 0 × 0, as the file header already gives 2 × 2.
    Bytes out = Header(2, 2, 2, 3);
    PutDirection(out, 2);
    PutFrameHeader(out, 0, 0, 3);
    PutPixels(out, 4, 10);
    PutFrameHeader(out, 0, 0, 4);
    PutPixels(out, 4, 11);
    PutDirection(out, 0);
    PutDirection(out, 1);
    PutFrameHeader(out, 0, 0, 9);
    PutPixels(out, 4, 20);
    return out;
}

} // namespace

TEST(Spriteset, NewSpritesetIsEmpty) {
    Spriteset spriteset;
    EXPECT_EQ(spriteset.FrameWidth(), 0);
    EXPECT_EQ(spriteset.DirectionCount(), 0);
    EXPECT_EQ(spriteset.Base().x2, 0);
}

TEST(Spriteset, Version2LoadsDirectionsFramesAndDelays) {
    Spriteset spriteset;
    ASSERT_TRUE(spriteset.Load(WriteFile(SmallVersion2())));
    EXPECT_EQ(spriteset.FrameWidth(), 2);
    EXPECT_EQ(spriteset.FrameHeight(), 2);
    EXPECT_EQ(spriteset.Base().x1, 1);
    EXPECT_EQ(spriteset.Base().y2, 4);
    ASSERT_EQ(spriteset.DirectionCount(), 3);
    EXPECT_EQ(spriteset.FrameCount(0), 2);
    EXPECT_EQ(spriteset.FrameCount(1), 0);
    EXPECT_EQ(spriteset.FrameCount(2), 1);
    EXPECT_EQ(spriteset.FrameDelay(0, 1), 4);
    EXPECT_EQ(spriteset.FrameDelay(2, 0), 9);
    // Tag 11 belongs to the second frame of direction 0. Tag 20 below lies beyond the empty
    // direction, so it is found only if that direction takes up just its header.
    EXPECT_EQ(spriteset.Frame(0, 1)->At(1, 1), (RGBA{11, 11, 11, 255}));
    EXPECT_EQ(spriteset.Frame(2, 0)->At(0, 0), (RGBA{20, 20, 20, 255}));
}

TEST(Spriteset, FrameIndicesWrapAndEmptyDirectionsHaveNoFrame) {
    Spriteset spriteset;
    ASSERT_TRUE(spriteset.Load(WriteFile(SmallVersion2())));
    // Direction 0 has two frames, so index 5 becomes 5 % 2 = 1.
    EXPECT_EQ(spriteset.WrappedFrameIndex(0, 5), 1);
    // Compares pointers: the wrapped index gives the same frame object, not an equal one.
    EXPECT_EQ(spriteset.Frame(0, 5), spriteset.Frame(0, 1));
    EXPECT_EQ(spriteset.Frame(1, 0), nullptr);
    EXPECT_EQ(spriteset.Frame(1, 7), nullptr);
    // With no frames there is nothing to wrap by, so the index is -1 and the frame is null.
    EXPECT_EQ(spriteset.WrappedFrameIndex(1, 7), -1);
    EXPECT_EQ(spriteset.Frame(9, 0), nullptr);
    // Negative indices do not wrap; they give null, as does a direction out of range.
    EXPECT_EQ(spriteset.Frame(0, -1), nullptr);
    // Delays do not wrap.
    EXPECT_EQ(spriteset.FrameDelay(0, 2), 0);
    EXPECT_EQ(spriteset.FrameDelay(1, 0), 0);
}

TEST(Spriteset, Version1IsAlwaysEightByEightWithDelay8) {
    Bytes bytes = Header(1, 3, 2, 2); // the direction count field is ignored
    // Version 1 data has no direction or frame headers: 64 blocks of 3 × 2 = 6 pixels follow the
    // file header directly.
    for (unsigned f = 0; f < 64; ++f)
        PutPixels(bytes, 6, static_cast<uint8_t>(f));
    Spriteset spriteset;
    ASSERT_TRUE(spriteset.Load(WriteFile(bytes)));
    ASSERT_EQ(spriteset.DirectionCount(), 8);
    for (int d = 0; d < 8; ++d) {
        ASSERT_EQ(spriteset.FrameCount(d), 8);
        EXPECT_EQ(spriteset.FrameDelay(d, 7), 8);
    }
    // Frames are stored direction by direction, so frame 2 of direction 5 is block 42 and carries
    // that tag. Position (2, 1) is the last pixel of the block.
    EXPECT_EQ(spriteset.Frame(5, 2)->At(2, 1).red, 5 * 8 + 2);
    // Frame 10 of an 8-frame direction is frame 2.
    EXPECT_EQ(spriteset.Frame(3, 10), spriteset.Frame(3, 2));
}

TEST(Spriteset, FrameSizeComesFromTheFirstFrameHeader) {
    // The size in the file header is 0 × 0, so the loader has to take 3 × 1 from the first frame
    // header.
    Bytes bytes = Header(2, 0, 0, 1);
    PutDirection(bytes, 2);
    PutFrameHeader(bytes, 3, 1, 5);
    PutPixels(bytes, 3, 7);
    PutFrameHeader(bytes, 9, 9, 6); // a later size changes nothing
    PutPixels(bytes, 3, 8);
    Spriteset spriteset;
    ASSERT_TRUE(spriteset.Load(WriteFile(bytes)));
    EXPECT_EQ(spriteset.FrameWidth(), 3);
    EXPECT_EQ(spriteset.FrameHeight(), 1);
    ASSERT_EQ(spriteset.FrameCount(0), 2);
    EXPECT_EQ(spriteset.Frame(0, 1)->Width(), 3);
    EXPECT_EQ(spriteset.Frame(0, 1)->At(2, 0).red, 8);
}

TEST(Spriteset, RefusedFilesLeaveTheOldSpriteset) {
    Bytes badMagic = SmallVersion2();
    badMagic[3] = 'x';
    Bytes version3 = SmallVersion2();
    version3[4] = 3;
    Bytes truncated = SmallVersion2();
    // One missing byte at the end is enough for a refusal.
    truncated.pop_back();
    Bytes manyDirections = Header(2, 2, 2, 65535);
    Bytes manyFrames = Header(2, 64, 64, 1);
    // At 64 × 64 each frame needs 16384 bytes of pixels, so 65535 frames would take about 1 GB,
    // while this file ends right after the direction header.
    PutDirection(manyFrames, 65535);
    Bytes shortVersion1 = Header(1, 2, 2, 8);
    PutPixels(shortVersion1, 4 * 63, 1);
    Bytes hugeFirstFrame = Header(2, 0, 0, 1);
    PutDirection(hugeFirstFrame, 1);
    // With 0 × 0 in the file header this size counts: 16000 × 16000 pixels of four bytes are
    // 1,024,000,000 bytes, and none follow.
    PutFrameHeader(hugeFirstFrame, 16000, 16000, 1);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"wrong magic", badMagic},
        {"version 3", version3},
        {"short header", Bytes{'.', 'r', 's', 's', 2, 0}},
        {"ends inside the last frame", truncated},
        {"more directions than the file holds", manyDirections},
        {"more frames than the file holds", manyFrames},
        {"version 1 with 63 frames", shortVersion1},
        {"first frame header announces a huge frame", hugeFirstFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spriteset spriteset;
        // Each case first loads a good file, so the checks after the refusal show that its
        // directions, size and delays are still there.
        ASSERT_TRUE(spriteset.Load(WriteFile(SmallVersion2())));
        EXPECT_FALSE(spriteset.Load(WriteFile(c.bytes)));
        EXPECT_EQ(spriteset.DirectionCount(), 3);
        EXPECT_EQ(spriteset.FrameWidth(), 2);
        EXPECT_EQ(spriteset.FrameDelay(2, 0), 9);
    }
    Spriteset spriteset;
    EXPECT_FALSE(spriteset.Load(nullptr));
}

TEST(Spriteset, SaveThenLoadGivesEverythingBack) {
    Spriteset spriteset;
    spriteset.SetFrameSize(3, 2);
    spriteset.SetBase({0, 1, 3, 2});
    spriteset.Directions().resize(3);
    for (int d = 0; d < 3; ++d) {
        // Direction d gets d + 1 frames. Each pixel records its direction, frame and position, so
        // data that ends up in the wrong place shows, and alpha 200 shows that alpha is stored
        // too.
        for (int f = 0; f < d + 1; ++f) {
            SpritesetFrame frame(3, 2, d * 10 + f);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    frame.At(x, y) = RGBA{static_cast<uint8_t>(d), static_cast<uint8_t>(f),
                                          static_cast<uint8_t>(x + 3 * y), 200};
            spriteset.Directions()[d].push_back(frame);
        }
    }
    spriteset.Directions()[1].clear(); // an empty direction survives too
    std::string path = TempPath("roundtrip.rss");
    ASSERT_TRUE(spriteset.Save(path));

    Spriteset loaded;
    ASSERT_TRUE(loaded.Load(FilePtr(std::fopen(path.c_str(), "rb"))));
    EXPECT_EQ(loaded.FrameWidth(), 3);
    EXPECT_EQ(loaded.FrameHeight(), 2);
    EXPECT_EQ(loaded.Base().x1, 0);
    EXPECT_EQ(loaded.Base().y1, 1);
    EXPECT_EQ(loaded.Base().x2, 3);
    EXPECT_EQ(loaded.Base().y2, 2);
    ASSERT_EQ(loaded.DirectionCount(), 3);
    for (int d = 0; d < 3; ++d) {
        // Stops on a wrong count, since the loop below uses the frame pointers without a null
        // check.
        ASSERT_EQ(loaded.FrameCount(d), spriteset.FrameCount(d));
        for (int f = 0; f < loaded.FrameCount(d); ++f) {
            EXPECT_EQ(loaded.FrameDelay(d, f), spriteset.FrameDelay(d, f));
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(loaded.Frame(d, f)->At(x, y), spriteset.Frame(d, f)->At(x, y));
        }
    }
}

// The tools write through the same routine as the engine's saves.
TEST(Spriteset, SaveOnAFullDiskLeavesTheOldFile) {
    std::string folder = TempPath("full");
    FullFileSystem disk(folder);
    // The test needs a small file system of its own and is skipped where none can be mounted.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    Spriteset small;
    small.SetFrameSize(2, 2);
    small.Directions().resize(1);
    small.Directions()[0].emplace_back(2, 2, 1);
    ASSERT_TRUE(small.Save(folder + "/a.rss"));
    auto size = std::filesystem::file_size(folder + "/a.rss");

    Spriteset big;
    big.SetFrameSize(64, 64);
    // Eight directions of four 64 × 64 frames hold 524288 bytes of pixels, far more than the small
    // file already saved.
    big.Directions().resize(8);
    for (auto& direction : big.Directions())
        direction.assign(4, SpritesetFrame(64, 64, 1));
    disk.Fill();
    EXPECT_FALSE(big.Save(folder + "/a.rss"));
    // The old file keeps its size, so the failed save has not cut it short.
    EXPECT_EQ(std::filesystem::file_size(folder + "/a.rss"), size);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // "filler" takes up the free space. No other name may appear, so a failed save must also
    // remove any partly written file.
    EXPECT_EQ(names, (std::vector<std::string>{"a.rss", "filler"}));
}

TEST(Spriteset, EveryTruncationIsRefused) {
    Bytes good = SmallVersion2();
    for (size_t length = 0; length < good.size(); ++length) {
        Bytes bytes(good.begin(), good.begin() + static_cast<long>(length));
        // The spare byte keeps data() pointing at real storage when length is 0. It is no part of
        // the stream, which is given only `length` bytes.
        bytes.push_back(0);
        Spriteset spriteset;
        // fmemopen reads from the given buffer, so `bytes` has to outlive the stream. Should it
        // return null for length 0, Load refuses that as well.
        ASSERT_FALSE(spriteset.Load(FilePtr(fmemopen(bytes.data(), length, "rb")))) << length;
    }
}
