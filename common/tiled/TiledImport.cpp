/*
 * Turns a Tiled map into .rmp bytes by reading it into a TiledMap, converting that to MapData and
 * encoding the result; the first step that fails ends the run and makes it return false.
 */
#include "TiledImport.h"

#include "MapConvert.h"
#include "TiledModel.h"
#include "common/MapWriter.h"

namespace talvex::tiled {

FilePtr DiskTiledFiles::Open(const std::string& path) {
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

bool ImportTiledMap(const std::string& path, TiledFiles& files, const TiledImportOptions& options,
                    std::vector<uint8_t>& rmp, std::vector<std::string>& warnings,
                    std::string& error) {
    TiledMap tiled;
    if (!ReadTiledMap(files, path, tiled, error))
        return false;
    MapData map;
    if (!ConvertTiledMap(files, tiled, options, map, warnings, error))
        return false;
    return EncodeMap(map, rmp, error);
}

} // namespace talvex::tiled
