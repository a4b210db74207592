// The read stream over a file region: bounds, seeking and positions.
#include "audio/RegionStream.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::audio;
using namespace talvex::test;

namespace {

FilePtr FileAt(const std::string& name, long offset) {
    Bytes bytes;
    // Each byte's value equals its file offset, so a value read back tells where it came from: the
    // first byte of a region at 10 reads as 10.
    for (int i = 0; i < 100; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    WriteFile(TempPath(name), bytes);
    FilePtr file = OpenRead(TempPath(name));
    // The file is handed over already positioned at `offset`; OpenRegionStream gets only a length,
    // so this position is what marks the region's start.
    std::fseek(file.get(), offset, SEEK_SET);
    return file;
}

TEST(RegionStream, ReadsStayInsideTheRegion) {
    RWopsPtr stream = OpenRegionStream(FileAt("region.bin", 10), 20);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(SDL_RWsize(stream.get()), 20);
    uint8_t buffer[64] = {};
    // The file holds 70 more bytes after this region, so a count of 20 shows that the region's
    // length stopped the read, not the end of the file.
    EXPECT_EQ(SDL_RWread(stream.get(), buffer, 1, 64), 20u);
    EXPECT_EQ(buffer[0], 10);
    EXPECT_EQ(buffer[19], 29);
    EXPECT_EQ(SDL_RWread(stream.get(), buffer, 1, 1), 0u) << "at the region's end";
    // Whole objects only: 20 bytes hold two 8-byte objects.
    SDL_RWseek(stream.get(), 0, RW_SEEK_SET);
    EXPECT_EQ(SDL_RWread(stream.get(), buffer, 8, 5), 2u);
}

TEST(RegionStream, PositionsCountFromTheRegionStart) {
    RWopsPtr stream = OpenRegionStream(FileAt("region.bin", 40), 30);
    ASSERT_NE(stream, nullptr);
    uint8_t byte = 0;
    // The cases share one stream and depend on their order. The first seeks to 5 and reads a byte,
    // leaving position 6, so the second's step of 3 lands on 9, where the file byte is 40 + 9 =
    // 49.
    struct Case {
        Sint64 offset;
        int whence;
        Sint64 position;
        int value; // byte read there, -1 none
    } cases[] = {
        {5, RW_SEEK_SET, 5, 45},  {3, RW_SEEK_CUR, 9, 49},   {-1, RW_SEEK_END, 29, 69},
        {0, RW_SEEK_END, 30, -1}, {-30, RW_SEEK_END, 0, 40}, {-1, RW_SEEK_SET, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SDL_RWseek(stream.get(), c.offset, c.whence), c.position) << c.offset;
        // A refused seek has no position or byte to compare.
        if (c.position < 0)
            continue;
        EXPECT_EQ(SDL_RWtell(stream.get()), c.position);
        if (c.value < 0) {
            EXPECT_EQ(SDL_RWread(stream.get(), &byte, 1, 1), 0u);
        } else {
            ASSERT_EQ(SDL_RWread(stream.get(), &byte, 1, 1), 1u);
            EXPECT_EQ(byte, c.value);
        }
    }
}

TEST(RegionStream, NoFileOrRegionAtTheFileEnd) {
    EXPECT_EQ(OpenRegionStream(nullptr, 10), nullptr);
    EXPECT_EQ(OpenRegionStream(FileAt("region.bin", 0), -1), nullptr);
    // A region that claims more than the file has ends where the file ends.
    RWopsPtr stream = OpenRegionStream(FileAt("region.bin", 90), 50);
    uint8_t buffer[64];
    // The file has 100 bytes and the region starts at 90, so 10 remain of the 50 claimed.
    EXPECT_EQ(SDL_RWread(stream.get(), buffer, 1, 64), 10u);
}

} // namespace
