#pragma once
// The map frame as it is defined, drawn the plain way: the screen cleared,
// then every layer over the whole screen (its tiles when it is visible,
// then every sprite standing on it, on screen or not, in screen order),
// then the colour mask. The frames the engine draws must give its bytes.
// Shared by the frame tests and the map benchmarks.
#include "map/MapView.h"

namespace talvex::test {

inline void DrawLayerByLayer(map::MapEngineHost& host, const map::Map& map,
                             const map::MapView& view) {
    host.ApplyColorMask(OpaqueBlack);
    const int tw = map.GetTileset().TileWidth();
    const int th = map.GetTileset().TileHeight();
    const int hw = host.ScreenWidth() / 2;
    const int hh = host.ScreenHeight() / 2;
    const Point camera = view.GetCamera();
    const Rect cells = view.VisibleCells();
    for (int layer = 0; layer < map.LayerCount(); ++layer) {
        for (int c = cells.x; tw > 0 && th > 0 && c < cells.Right(); ++c)
            for (int r = cells.y; map.Layer(layer).IsVisible() && r < cells.Bottom(); ++r) {
                if (!map.Layer(layer).Contains(c, r))
                    continue;
                const int tile = map.GetCell(layer, c, r);
                if (map.IsTileBlank(tile))
                    continue;
                host.BlitImage(map.TileImage(tile), (c - camera.x / tw) * tw - camera.x % tw + hw,
                               (r - camera.y / th) * th - camera.y % th + hh);
            }
        for (const map::DrawEntry& entry : view.SpritesOnLayer(layer))
            host.BlitImage(entry.image, entry.x - entry.hx, entry.y - entry.hy);
    }
    host.ApplyColorMask(view.CurrentColorMask());
}

} // namespace talvex::test
