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

// False with `error` saying what the format cannot hold and where.
// `warnings` collects what was left out. Tileset images are read through
// `files`.
bool ConvertTiledMap(TiledFiles& files, const TiledMap& tiled, const TiledImportOptions& options,
                     MapData& map, std::vector<std::string>& warnings, std::string& error);

} // namespace talvex::tiled
