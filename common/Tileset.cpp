/*
 * Reads and writes tilesets as a 256-byte header, the pixels of every tile, then a 32-byte record
 * per tile, followed by that tile's obstruction bytes when the record announces them. Load builds
 * its tiles in a local vector and moves them in after the last successful read, so a refused file
 * changes nothing. Save follows the same order, and SetTileCount and SetTileSize bring tiles to
 * the tileset's size.
 */
#include "common/Tileset.h"

#include "common/FileHandle.h"
#include "common/FormatReader.h"
#include "common/OutputFile.h"

#include <cstring>

namespace talvex {

namespace {

constexpr size_t HeaderSize = 256;
constexpr size_t RecordSize = 32;

bool ValidSide(int side) {
    return side > 0 && side <= MaxSurfaceSide;
}

} // namespace

bool Tileset::Load(std::FILE* stream) {
    FormatReader reader(stream);
    uint8_t header[HeaderSize];
    if (!reader.Read(header, sizeof header))
        return false;
    if (std::memcmp(header, ".rts", 4) != 0 || ReadLe16(header + 4) != 1 ||
        ReadLe16(header + 12) != 32)
        return false;
    int count = ReadLe16(header + 6);
    int width = ReadLe16(header + 8);
    int height = ReadLe16(header + 10);
    // The sides are checked only when there are tiles, so an empty tileset may carry any size,
    // even 0.
    if (count > 0 && (!ValidSide(width) || !ValidSide(height)))
        return false;
    // Every tile needs its pixels and a record; refuse before allocating
    // when the file cannot hold them.
    uint64_t pixelBytes = static_cast<uint64_t>(width) * height * 4;
    // Obstruction bytes are left out of the sum because a record may come without them: 100 tiles
    // of 16 × 16 need at least 100 × (1024 + 32) = 105600 bytes.
    if (!reader.CanHold(count, pixelBytes + RecordSize))
        return false;

    std::vector<Tile> tiles(static_cast<size_t>(count));
    for (Tile& tile : tiles) {
        // Resizing also rebuilds the obstruction map through Tile::OnSizeChanged; the record loop
        // below reads into that map.
        tile.ResizeCanvas(width, height);
        if (!reader.Read(tile.Pixels(), static_cast<size_t>(pixelBytes)))
            return false;
    }
    for (Tile& tile : tiles) {
        uint8_t record[RecordSize];
        if (!reader.Read(record, sizeof record))
            return false;
        tile.animated = record[1] != 0;
        tile.nextTile = ReadLe16(record + 2);
        tile.delay = ReadLe16(record + 4);
        tile.reservedFlag = record[6] != 0;
        // Without this flag no bytes follow the record, and the tile keeps the clear map it got
        // when it was created and resized.
        if (record[7] != 0) {
            if (!reader.Read(tile.Obstruction(), static_cast<size_t>(width) * height))
                return false;
            // Any nonzero byte counts as obstructed and is stored as 1, the same value
            // SetObstructed writes.
            for (int i = 0; i < width * height; ++i)
                tile.Obstruction()[i] = tile.Obstruction()[i] != 0 ? 1 : 0;
        }
    }
    tileWidth_ = width;
    tileHeight_ = height;
    tiles_ = std::move(tiles);
    return true;
}

bool Tileset::Save(const std::string& path) const {
    OutputFile out;
    if (!out.Open(path))
        return false;
    uint8_t header[HeaderSize] = {};
    std::memcpy(header, ".rts", 4);
    WriteLe16(header + 4, 1);
    WriteLe16(header + 6, static_cast<uint32_t>(tiles_.size()));
    WriteLe16(header + 8, static_cast<uint32_t>(tileWidth_));
    WriteLe16(header + 10, static_cast<uint32_t>(tileHeight_));
    WriteLe16(header + 12, 32);
    out.Write(header, sizeof header);

    // A tile whose size differs from the tileset's is written cropped or
    // padded (opaque black, unobstructed), so the file always matches its
    // header.
    std::vector<RGBA> row(static_cast<size_t>(tileWidth_ > 0 ? tileWidth_ : 0));
    // All pixels go out before the first record, since Load reads them in two separate passes.
    for (const Tile& tile : tiles_) {
        for (int y = 0; y < tileHeight_; ++y) {
            for (int x = 0; x < tileWidth_; ++x)
                row[x] = tile.Contains(x, y) ? tile.At(x, y) : OpaqueBlack;
            out.Write(row.data(), sizeof(RGBA) * row.size());
        }
    }
    std::vector<uint8_t> obstruction(row.size());
    for (const Tile& tile : tiles_) {
        uint8_t record[RecordSize] = {};
        record[1] = tile.animated ? 1 : 0;
        WriteLe16(record + 2, static_cast<uint32_t>(tile.nextTile));
        WriteLe16(record + 4, static_cast<uint32_t>(tile.delay));
        record[6] = tile.reservedFlag ? 1 : 0;
        // The map is written even when nothing is obstructed, so Load finds obstruction bytes
        // after every record saved here.
        record[7] = 1;
        out.Write(record, sizeof record);
        for (int y = 0; y < tileHeight_; ++y) {
            for (int x = 0; x < tileWidth_; ++x)
                obstruction[x] = tile.IsObstructed(x, y) ? 1 : 0;
            out.Write(obstruction.data(), obstruction.size());
        }
    }
    return out.Commit();
}

void Tileset::SetTileCount(int count) {
    if (count < 0)
        count = 0;
    size_t old = tiles_.size();
    tiles_.resize(static_cast<size_t>(count));
    if (tileWidth_ != 16 || tileHeight_ != 16) {
        // Only the added tiles need resizing: growing from 3 to 5 touches tiles 3 and 4, and when
        // shrinking the loop does not run.
        for (size_t i = old; i < tiles_.size(); ++i)
            tiles_[i].ResizeCanvas(tileWidth_, tileHeight_);
    }
}

bool Tileset::SetTileSize(int width, int height) {
    // Checked before anything is stored, so a refused size leaves both the tileset and its tiles
    // alone.
    if (!ValidSide(width) || !ValidSide(height))
        return false;
    tileWidth_ = width;
    tileHeight_ = height;
    for (Tile& tile : tiles_)
        tile.ResizeCanvas(width, height);
    return true;
}

} // namespace talvex
