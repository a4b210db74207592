#pragma once
// Turns a Tiled map into the engine's map: one image-based tileset cut into
// tiles with their animations and obstruction, the tile layers, and the
// entities and start point from the object layers.
#include "TiledModel.h"
#include "common/MapWriter.h"

#include <string>
#include <vector>

// False with `error` saying what the format cannot hold and where.
// `warnings` collects what was left out.
// Tileset images are read through `files`.
bool ConvertTiledMap(TiledFiles& files, const TiledMap& tiled, const TiledImportOptions& options,
                     MapData& map, std::vector<std::string>& warnings, std::string& error);

// Milliseconds to map updates at 60 a second.
inline int MillisecondsToUpdates(long long milliseconds) {
    long long updates = milliseconds * 60 / 1000;
    return static_cast<int>(updates < 0 ? 0 : updates > 65535 ? 65535 : updates);
}
