// .rmp maps with their embedded tileset: load (tile images are made when a
// driver is loaded; here there is none), then read every cell and step the
// tile animation.
#include "FuzzFiles.h"
#include "map/Map.h"

using namespace talvex::fuzz;
using namespace talvex::map;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string storage;
    Map map;
    NoImageMaker images;
    if (map.Load(MemoryFile(data, size, storage), images)) {
        for (int l = -1; l <= map.LayerCount(); ++l) {
            map.IsLayerVisible(l);
            if (!map.IsValidLayer(l))
                continue;
            const MapLayer& layer = map.Layer(l);
            for (int y = 0; y < layer.Height() && y < 64; ++y)
                for (int x = 0; x < layer.Width() && x < 64; ++x)
                    map.IsTileBlank(map.GetCell(l, x, y));
            map.GetCell(l, layer.Width(), layer.Height());
            map.SetCell(l, -1, 0, 0);
        }
        for (int step = 0; step < 4; ++step)
            map.UpdateTileAnimation();
        for (int e = 0; e < map.EntityCount(); ++e)
            map.Entity(e);
    }
    return 0;
}
