// The Tiled importer's .json reader (external tilesets it names are read
// too, relative to the scratch file).
#include "FuzzFiles.h"
#include "tools/mapimport/TiledModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = ScratchFile(data, size, ".json");
    if (path.empty())
        return 0;
    TiledMap map;
    std::string error;
    ReadTiledJson(path, map, error);
    return 0;
}
