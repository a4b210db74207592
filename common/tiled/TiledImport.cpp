/*
 * Runs the import in three steps, reading the Tiled map, converting it and encoding the result,
 * and stops at the first failed read or conversion with its message. Warnings come from the
 * conversion step alone.
 */
#include "TiledImport.h"

#include "MapConvert.h"
#include "TiledModel.h"
#include "common/MapWriter.h"

namespace talvex::tiled {

FilePtr DiskTiledFiles::Open(const std::string& path) {
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

Result<std::vector<uint8_t>> ImportTiledMap(const std::string& path, TiledFiles& files,
                                            const TiledImportOptions& options,
                                            std::vector<std::string>& warnings) {
    Result<TiledMap> tiled = ReadTiledMap(files, path);
    if (!tiled)
        return Failure{tiled.Error()};
    Result<MapData> map = ConvertTiledMap(files, *tiled, options, warnings);
    if (!map)
        return Failure{map.Error()};
    return EncodeMap(*map);
}

} // namespace talvex::tiled
