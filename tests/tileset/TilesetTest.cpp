// Reading and writing .rts tilesets, and the tile's obstruction map.
#include "common/Tileset.h"

#include "common/FileHandle.h"
#include "support/ByteWriter.h"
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

// The fields take 14 bytes and zeros fill the rest up to 256. Version and bit depth come last as
// parameters, with defaults that load, so a test names them only to build a file that must be
// refused.
Bytes Header(unsigned count, unsigned width, unsigned height, unsigned version = 1,
             unsigned bits = 32) {
    Bytes out{'.', 'r', 't', 's'};
    Put16(out, version);
    Put16(out, count);
    Put16(out, width);
    Put16(out, height);
    Put16(out, bits);
    out.resize(256, 0);
    return out;
}

// Tests fill this by position, as in {2, 1, 7, 1, true}, so the order of the fields matters.
// `animated` is a byte and not a bool so that values other than 0 and 1 can be written.
struct Record {
    uint8_t animated = 0;
    unsigned nextTile = 0;
    unsigned delay = 0;
    uint8_t reserved = 0;
    bool hasObstruction = false;
};

// Writes the 32 bytes of one record: animated at offset 1, next tile at 2, delay at 4, reserved at
// 6, the map flag at 7. With the flag set, the caller must append the map itself, one byte for
// each pixel, right after the record.
void PutRecord(Bytes& out, const Record& record) {
    size_t start = out.size();
    out.push_back(0);
    out.push_back(record.animated);
    Put16(out, record.nextTile);
    Put16(out, record.delay);
    out.push_back(record.reserved);
    out.push_back(record.hasObstruction ? 1 : 0);
    // The length is counted from `start`, because `out` already holds the header, the pixels and
    // perhaps earlier records.
    out.resize(start + 32, 0);
}

// Pixel (x, y) of tile t is (t, x, y, 255).
void PutPixels(Bytes& out, unsigned tile, unsigned width, unsigned height) {
    // Rows run from top to bottom with four bytes a pixel, so a 4 × 2 tile takes 32 bytes. As each
    // pixel spells out its tile and position, a reader that is off by one pixel or row gives a
    // wrong colour.
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            out.push_back(static_cast<uint8_t>(tile));
            out.push_back(static_cast<uint8_t>(x));
            out.push_back(static_cast<uint8_t>(y));
            out.push_back(255);
        }
    }
}

std::string TempPath(const std::string& name) {
    std::filesystem::create_directories(ScratchRoot() + "/tileset");
    return ScratchRoot() + "/tileset/" + name;
}

FilePtr WriteFile(const std::string& name, const Bytes& bytes) {
    std::string path = TempPath(name);
    FilePtr out(std::fopen(path.c_str(), "wb"));
    std::fwrite(bytes.data(), 1, bytes.size(), out.get());
    // Closes the file, which flushes the buffered bytes, before it is opened again for reading.
    // The caller receives the second handle and owns it.
    out.reset();
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

bool LoadBytes(Tileset& tileset, const Bytes& bytes) {
    // The same file name is used for each call. That works because the handle is closed on return,
    // and the next call then overwrites the file.
    FilePtr file = WriteFile("case.rts", bytes);
    return tileset.Load(file.get());
}

// A 2-tile 4 × 2 tileset: tile 0 animated to 1 after 7 with an obstruction
// map, tile 1 with none.
Bytes TwoTiles() {
    // The pixels of all tiles come first, then the records, each followed by its map if it has
    // one: 256 + 2 × 32 + (32 + 8) + 32 = 392 bytes.
    Bytes out = Header(2, 4, 2);
    PutPixels(out, 0, 4, 2);
    PutPixels(out, 1, 4, 2);
    PutRecord(out, {2, 1, 7, 1, true});
    // The map is stored row by row, so with a width of 4 index 1 is (1, 0) and index 6 is (2, 1).
    // The value 9 shows that a byte other than 0 and 1 blocks too.
    for (int i = 0; i < 8; ++i)
        out.push_back(i == 1 || i == 6 ? 9 : 0);
    PutRecord(out, {0, 0, 0, 0, false});
    return out;
}

} // namespace

TEST(Tile, NewTileIsOpaqueBlackAndUnobstructed) {
    Tile tile;
    EXPECT_EQ(tile.Width(), 16);
    EXPECT_EQ(tile.Height(), 16);
    EXPECT_EQ(tile.At(15, 15), OpaqueBlack);
    EXPECT_FALSE(tile.animated);
    EXPECT_EQ(tile.nextTile, 0);
    EXPECT_EQ(tile.delay, 0);
    EXPECT_EQ(tile.ObstructionWidth(), 16);
    EXPECT_FALSE(tile.IsObstructed(3, 3));
}

TEST(Tile, ResizeKeepsSharedObstructionAndClearsTheRest) {
    Tile tile;
    tile.SetObstructed(2, 3, true);
    tile.SetObstructed(15, 15, true);
    // Cropping to 8 × 4 keeps (2, 3) and drops (15, 15). Growing again afterwards must supply free
    // cells and not bring the old ones back.
    tile.ResizeCanvas(8, 4);
    EXPECT_EQ(tile.ObstructionWidth(), 8);
    EXPECT_EQ(tile.ObstructionHeight(), 4);
    EXPECT_TRUE(tile.IsObstructed(2, 3));
    tile.ResizeCanvas(20, 20);
    EXPECT_TRUE(tile.IsObstructed(2, 3));
    EXPECT_FALSE(tile.IsObstructed(15, 15)); // was cropped away
    EXPECT_FALSE(tile.IsObstructed(19, 19));
    // Points off the tile read as free and are not written.
    tile.SetObstructed(-1, 0, true);
    // x = 20 is one past the right edge. Without a range check, a map stored by rows would take it
    // for (0, 1).
    tile.SetObstructed(20, 0, true);
    EXPECT_FALSE(tile.IsObstructed(-1, 0));
    EXPECT_FALSE(tile.IsObstructed(20, 0));
}

TEST(Tileset, NewTilesetIsEmptyWith16x16Tiles) {
    Tileset tileset;
    EXPECT_EQ(tileset.TileCount(), 0);
    EXPECT_EQ(tileset.TileWidth(), 16);
    EXPECT_EQ(tileset.TileHeight(), 16);
}

TEST(Tileset, LoadsPixelsRecordsAndObstruction) {
    Tileset tileset;
    ASSERT_TRUE(LoadBytes(tileset, TwoTiles()));
    ASSERT_EQ(tileset.TileCount(), 2);
    EXPECT_EQ(tileset.TileWidth(), 4);
    EXPECT_EQ(tileset.TileHeight(), 2);
    const Tile& first = tileset.TileAt(0);
    EXPECT_EQ(first.Width(), 4);
    EXPECT_EQ(first.At(3, 1), (RGBA{0, 3, 1, 255}));
    EXPECT_EQ(tileset.TileAt(1).At(2, 0), (RGBA{1, 2, 0, 255}));
    EXPECT_TRUE(first.animated); // byte 2 counts as set
    EXPECT_EQ(first.nextTile, 1);
    EXPECT_EQ(first.delay, 7);
    EXPECT_TRUE(first.reservedFlag);
    EXPECT_TRUE(first.IsObstructed(1, 0));
    EXPECT_TRUE(first.IsObstructed(2, 1));
    EXPECT_FALSE(first.IsObstructed(0, 0));
    // Record without obstruction map: followed directly by the next record,
    // blocks nothing.
    const Tile& second = tileset.TileAt(1);
    EXPECT_FALSE(second.animated);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_FALSE(second.IsObstructed(x, y));
}

TEST(Tileset, WideFlatTilesUseTheirOwnSizeForPixelsAndObstruction) {
    // 32 × 8 has as many pixels as the default 16 × 16, so the file length alone would not reveal
    // a reader that used the wrong size. The far corner does.
    Bytes bytes = Header(2, 32, 8);
    PutPixels(bytes, 0, 32, 8);
    PutPixels(bytes, 1, 32, 8);
    for (int t = 0; t < 2; ++t) {
        PutRecord(bytes, {0, 0, 0, 0, true});
        // Blocks just the last cell, index 32 × 7 + 31 = 255, which is (31, 7).
        for (int i = 0; i < 32 * 8; ++i)
            bytes.push_back(i == 32 * 7 + 31 ? 1 : 0);
    }
    // Guards the test data itself: the header, then 32 × 8 × 4 = 1024 pixel bytes a tile, then a
    // record and a 256-byte map for each.
    ASSERT_EQ(bytes.size(), 256u + 2 * 1024 + 2 * (32 + 256));
    Tileset tileset;
    ASSERT_TRUE(LoadBytes(tileset, bytes));
    EXPECT_EQ(tileset.TileAt(1).At(31, 7), (RGBA{1, 31, 7, 255}));
    EXPECT_TRUE(tileset.TileAt(1).IsObstructed(31, 7));
    EXPECT_FALSE(tileset.TileAt(1).IsObstructed(30, 7));
}

TEST(Tileset, CountZeroLoadsHeaderOnly) {
    Tileset tileset;
    ASSERT_TRUE(LoadBytes(tileset, TwoTiles()));
    // Loads over a tileset that already has tiles. A count of 0 is valid: the old tiles go and the
    // tile size is taken from the new header.
    ASSERT_TRUE(LoadBytes(tileset, Header(0, 24, 12)));
    EXPECT_EQ(tileset.TileCount(), 0);
    EXPECT_EQ(tileset.TileWidth(), 24);
    EXPECT_EQ(tileset.TileHeight(), 12);
}

// Files that are refused leave the previous tiles and tile size.
TEST(Tileset, RefusedFilesLeaveTheOldTileset) {
    Bytes truncated = TwoTiles();
    truncated.resize(truncated.size() - 3);
    Bytes truncatedPixels = TwoTiles();
    // Ends after 20 of the 64 pixel bytes, five pixels into the first tile.
    truncatedPixels.resize(256 + 20);
    Bytes badMagic = TwoTiles();
    badMagic[1] = 'x';
    // The pixels alone would need 60000 × 1000 × 1000 × 4 = 240,000,000,000 bytes, which does not
    // fit in 32 bits, while the file is 256 bytes long.
    Bytes hugeCount = Header(60000, 1000, 1000); // announces far more than it holds
    Bytes zeroSide = Header(1, 0, 16);
    // A tile of zero width has no pixel bytes, so with this record the file has its full length.
    // That leaves the zero side as the reason to refuse it.
    PutRecord(zeroSide, {});
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"version 2", Header(1, 4, 2, 2)},
        {"16 bits per pixel", Header(1, 4, 2, 1, 16)},
        {"wrong magic", badMagic},
        {"short header", Bytes{'.', 'r', 't', 's', 1, 0}},
        {"ends inside the last obstruction map", truncated},
        {"ends inside the pixels", truncatedPixels},
        {"count larger than the file", hugeCount},
        {"tiles of zero width", zeroSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tileset tileset;
        // Each case first loads a good tileset and then the bad file over it, so a loader that
        // changed its tiles or size before finding the fault would be noticed.
        ASSERT_TRUE(LoadBytes(tileset, TwoTiles()));
        EXPECT_FALSE(LoadBytes(tileset, c.bytes));
        EXPECT_EQ(tileset.TileCount(), 2);
        EXPECT_EQ(tileset.TileWidth(), 4);
        EXPECT_EQ(tileset.TileHeight(), 2);
        EXPECT_EQ(tileset.TileAt(1).At(2, 0), (RGBA{1, 2, 0, 255}));
    }
}

TEST(Tileset, LeavesTheStreamAfterTheTileset) {
    Bytes bytes = TwoTiles();
    bytes.push_back('Z');
    FilePtr file = WriteFile("trailing.rts", bytes);
    Tileset tileset;
    ASSERT_TRUE(tileset.Load(file.get()));
    // Load must stop right after the last record, so that a caller can go on reading whatever
    // follows in the same stream.
    EXPECT_EQ(std::fgetc(file.get()), 'Z');
}

TEST(Tileset, SaveThenLoadGivesEveryFieldBack) {
    Tileset tileset;
    // Unequal sides reveal a swapped width and height. The size is set before the count, and the
    // tiles created next must already have it.
    ASSERT_TRUE(tileset.SetTileSize(5, 3));
    tileset.SetTileCount(3);
    for (int t = 0; t < 3; ++t) {
        Tile& tile = tileset.TileAt(t);
        ASSERT_EQ(tile.Width(), 5);
        // The red values are 0 to 4, 50 to 54 and 100 to 104 for the three tiles, so they fit in a
        // byte and mixed-up tiles are noticed. Alpha differs from tile to tile as well.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                tile.At(x, y) = RGBA{static_cast<uint8_t>(t * 50 + x), static_cast<uint8_t>(y),
                                     static_cast<uint8_t>(x * y), static_cast<uint8_t>(100 + t)};
        // Tile 0 is animated without the reserved flag, so exchanging the two would show. The
        // delays 65535, 65534 and 65533 fail if the 16 bits are read back as a signed number.
        tile.animated = t != 1;
        tile.nextTile = (t + 1) % 3;
        tile.delay = 65535 - t;
        tile.reservedFlag = t == 2;
        tile.SetObstructed(t, t, true);
    }
    std::string path = TempPath("roundtrip.rts");
    ASSERT_TRUE(tileset.Save(path));
    // Each tile takes 5 × 3 × 4 = 60 pixel bytes, a 32-byte record and a 15-byte map, so the file
    // is 577 bytes long. The full size on disk also shows that Save has written everything out by
    // the time it returns.
    EXPECT_EQ(std::filesystem::file_size(path), 256u + 3 * (60 + 32 + 15));

    Tileset loaded;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    ASSERT_TRUE(loaded.Load(file.get()));
    ASSERT_EQ(loaded.TileCount(), 3);
    EXPECT_EQ(loaded.TileWidth(), 5);
    EXPECT_EQ(loaded.TileHeight(), 3);
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        const Tile& a = tileset.TileAt(t);
        const Tile& b = loaded.TileAt(t);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(a.At(x, y), b.At(x, y));
                EXPECT_EQ(a.IsObstructed(x, y), b.IsObstructed(x, y));
            }
        }
        EXPECT_EQ(a.animated, b.animated);
        EXPECT_EQ(a.nextTile, b.nextTile);
        EXPECT_EQ(a.delay, b.delay);
        EXPECT_EQ(a.reservedFlag, b.reservedFlag);
    }
}

TEST(Tileset, SaveToAnImpossiblePathFails) {
    Tileset tileset;
    // The parent folders do not exist. Save does not create them and reports failure through its
    // result.
    EXPECT_FALSE(tileset.Save(ScratchRoot() + "/no-such-folder/x/y.rts"));
}

TEST(Tileset, ClearKeepsTheTileSize) {
    Tileset tileset;
    ASSERT_TRUE(LoadBytes(tileset, TwoTiles()));
    tileset.Clear();
    EXPECT_EQ(tileset.TileCount(), 0);
    // The size is still that of the loaded file and does not fall back to the 16 of a new tileset.
    EXPECT_EQ(tileset.TileWidth(), 4);
}

TEST(Tileset, EveryTruncationIsRefused) {
    Bytes good = TwoTiles();
    // Tries each length from 0 to 391. The full 392 bytes are left out because that file loads.
    for (size_t length = 0; length < good.size(); ++length) {
        Bytes bytes(good.begin(), good.begin() + static_cast<long>(length));
        // The extra byte keeps the buffer from being empty at length 0, so data() points at real
        // storage. The stream is given `length` and never reaches this byte.
        bytes.push_back(0);
        // Reads from memory, which saves writing hundreds of files. `bytes` is declared before
        // `file`, so the stream is closed before its buffer is freed.
        FilePtr file(fmemopen(bytes.data(), length, "rb"));
        Tileset tileset;
        ASSERT_FALSE(tileset.Load(file.get())) << length;
        EXPECT_EQ(tileset.TileCount(), 0);
    }
}
