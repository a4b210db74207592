#pragma once
// Copies of tiles as a layer shows them, for what the map format cannot
// say per cell: flipped and turned tiles, layer opacity and tint. Each
// combination of tile and look gets one tile of its own, appended to the
// tileset; an animated tile's frames get copies alike, chained the same way.
#include "TiledModel.h"
#include "common/MapWriter.h"

#include <map>
#include <tuple>

namespace talvex::tiled {

// Tiled's flip bits of a cell's global tile number.
constexpr uint32_t FlipHorizontal = 0x80000000u;
constexpr uint32_t FlipVertical = 0x40000000u;
constexpr uint32_t FlipDiagonal = 0x20000000u;
constexpr uint32_t TurnHexagonal = 0x10000000u;
constexpr uint32_t FlipBits = FlipHorizontal | FlipVertical | FlipDiagonal | TurnHexagonal;

struct TileLook {
    uint32_t flips = 0; // FlipHorizontal, FlipVertical, FlipDiagonal
    double opacity = 1;
    TiledTint tint;
    bool Plain() const { return flips == 0 && opacity >= 1 && tint.Plain(); }
};

class TileVariants {
public:
    explicit TileVariants(MapTilesetData& tileset) : tileset_(tileset) {}
    // The tile showing `tile` with `look`: `tile` itself for a plain look.
    // A diagonal flip needs square tiles (the caller checks).
    int Get(int tile, const TileLook& look);

private:
    using Key = std::tuple<int, uint32_t, long long, TiledTint>;
    Key KeyOf(int tile, const TileLook& look) const;
    MapTileData Made(const MapTileData& source, const TileLook& look) const;

    MapTilesetData& tileset_;
    std::map<Key, int> made_;
};

} // namespace talvex::tiled
