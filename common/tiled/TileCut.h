#pragma once
// One image-based tileset cut into tiles, with each tile's obstruction
// (collision shapes, the 'obstruct' property) and animation chain.
#include "TiledImport.h"
#include "TiledModel.h"
#include "common/MapWriter.h"

#include <vector>

namespace talvex::tiled {

struct CutTiles {
    std::vector<MapTileData> tiles;
    // For each tile, the tile its cells start with (its animation's first
    // frame), or -1 when it is not animated.
    std::vector<int> firstFrameOf;
};

// Throws ConvertError saying what and where. Tile numbers in the result
// (chains, first frames) count from the tileset's first tile plus `offset`.
void CutTileset(TiledFiles& files, const TiledTileset& tileset, int offset, CutTiles& out);

// Milliseconds to map updates at 60 a second.
inline int MillisecondsToUpdates(long long milliseconds) {
    long long updates = milliseconds * 60 / 1000;
    return static_cast<int>(updates < 0 ? 0 : updates > 65535 ? 65535 : updates);
}

} // namespace talvex::tiled
