#pragma once
// The equally sized tiles a map is drawn with, and the .rts format they are
// read from (inside a map) and written to (by the importers).
#include "common/Tile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace talvex {

class Tileset {
public:
    // Empty, 16 × 16 tiles.
    Tileset() = default;

    // Reads a tileset at the stream's position and leaves the stream after
    // it; the stream stays open. A refused file leaves the tileset as it was.
    bool Load(std::FILE* stream);
    // Writes the tileset to `path`; false only when the file cannot be made.
    bool Save(const std::string& path) const;
    // Drops every tile; the tile size stays.
    void Clear() { tiles_.clear(); }

    int TileWidth() const { return tileWidth_; }
    int TileHeight() const { return tileHeight_; }
    int TileCount() const { return static_cast<int>(tiles_.size()); }
    bool IsValidTile(int index) const { return index >= 0 && index < TileCount(); }
    // 0 <= index < TileCount().
    Tile& TileAt(int index) { return tiles_[static_cast<size_t>(index)]; }
    const Tile& TileAt(int index) const { return tiles_[static_cast<size_t>(index)]; }

    // For the importers: drops tiles above `count`, adds new 16 × 16 tiles
    // below it (given the tileset's size when that is not 16 × 16).
    void SetTileCount(int count);
    // Gives the tileset and every tile a new size (tiles keep their
    // top-left area). Sizes outside 1..MaxSurfaceSide are refused.
    bool SetTileSize(int width, int height);

private:
    int tileWidth_ = 16;
    int tileHeight_ = 16;
    std::vector<Tile> tiles_;
};

} // namespace talvex
