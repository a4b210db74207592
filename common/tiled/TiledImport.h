#pragma once
// Converts a Tiled map (JSON or TMX, with its tilesets and their images)
// into the bytes of an .rmp map with its tileset embedded. Every file is
// read through a TiledFiles, so the same converter serves the mapimport
// tool (plain files) and readers that must stay inside a sandbox.
#include "common/FileHandle.h"
#include "common/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::tiled {

// Where the converter reads the map, its external tilesets and tileset
// images from. Paths are '/'-separated, already resolved against the file
// that names them and normalised ("maps/../tilesets/a.tsx" becomes
// "tilesets/a.tsx"); a path that climbs above the map's root keeps its
// leading "..", and an Open that serves a sandbox refuses it (null).
class TiledFiles {
public:
    virtual ~TiledFiles() = default;
    virtual FilePtr Open(const std::string& path) = 0;
};

// Plain fopen: any path the process may read.
class DiskTiledFiles : public TiledFiles {
public:
    FilePtr Open(const std::string& path) override;
};

struct TiledImportOptions {
    // Refuse objects this engine cannot use instead of leaving them out.
    bool strict = false;
};

// Reads the Tiled map at `path` (.tmx as TMX, .tmj and .json as JSON, any
// other name by its first character) and gives the bytes of the .rmp file,
// or a failure saying what and where. `warnings` collects what was left out
// or changed (also when the map is refused).
Result<std::vector<uint8_t>> ImportTiledMap(const std::string& path, TiledFiles& files,
                                            const TiledImportOptions& options,
                                            std::vector<std::string>& warnings);

} // namespace talvex::tiled
