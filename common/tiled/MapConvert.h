#pragma once
// Turns a Tiled map into the engine's map: the map's tilesets of its tile
// size merged into one, with animations and obstruction, copies of tiles
// for flipped cells and layer opacity and tint, the tile layers, and the
// entities and start point from the object layers.
#include "TiledImport.h"
#include "TiledModel.h"
#include "common/MapWriter.h"

#include <string>
#include <vector>

namespace talvex::tiled {

// The engine's map, or a failure saying what the format cannot hold and
// where. `warnings` collects what was left out, whether or not the map
// converts. Tileset images are read through `files`.
Result<MapData> ConvertTiledMap(TiledFiles& files, const TiledMap& tiled,
                                const TiledImportOptions& options,
                                std::vector<std::string>& warnings);

} // namespace talvex::tiled
