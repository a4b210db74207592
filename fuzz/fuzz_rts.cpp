// .rts tilesets.
#include "FuzzFiles.h"
#include "common/Tileset.h"

using namespace talvex;
using namespace talvex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Declared before file, so it is destroyed after the stream that was made with it.
    std::string storage;
    FilePtr file = MemoryFile(data, size, storage);
    Tileset tileset;
    if (file && tileset.Load(file.get())) {
        for (int t = 0; t < tileset.TileCount(); ++t) {
            const Tile& tile = tileset.TileAt(t);
            // One query at the tile's last pixel, then one just left of its edge.
            tile.IsObstructed(tile.Width() - 1, tile.Height() - 1);
            tile.IsObstructed(-1, 0);
        }
    }
    return 0;
}
