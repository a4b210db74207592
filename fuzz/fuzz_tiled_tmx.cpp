// The Tiled importer with a .tmx map: its reader and the conversion (every
// tileset image it names is the same small picture).
#include "FuzzTiledFiles.h"

using namespace talvex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTiledImport("maps/map.tmx", data, size);
    return 0;
}
