#pragma once
// The tile animation of a map: one countdown per cell, and per layer the
// cells whose tile is animated, so that an animation step visits only
// those. The map owns one and tells it of every cell it writes.
#include "common/Tileset.h"

#include <cstdint>
#include <vector>

namespace talvex::map {

class MapLayer;

class TileAnimation {
public:
    // Countdowns from each cell's tile, and the lists of animated cells.
    void Start(const std::vector<MapLayer>& layers, const Tileset& tileset);
    // Cell `cell` (in cell order) of `layer` now holds `tile`; its countdown
    // runs on, and an animated tile only needs the cell listed. (Inline:
    // scripts write cells in tight loops.)
    void CellChanged(size_t layer, uint32_t cell, int32_t tile, const Tileset& tileset) {
        if (layer < layers_.size() && tileset.IsValidTile(tile))
            WatchCell(layers_[layer], cell, &tileset.TileAt(tile));
    }
    // One step for every listed cell, writing the cells that move on.
    void Step(std::vector<MapLayer>& layers, const Tileset& tileset);
    // The countdown of cell `cell` of `layer`; 0 for a layer not started.
    int32_t Countdown(size_t layer, size_t cell) const;

private:
    // The run-time animation state of one layer.
    struct LayerAnimation {
        // One per cell, in cell order.
        std::vector<int32_t> countdowns;
        // The cells an update steps: every cell whose tile is animated is
        // here, once; cells whose tile stopped being animated leave at the
        // next update.
        std::vector<uint32_t> steppedCells;
        // One per cell: 1 while the cell is in steppedCells.
        std::vector<uint8_t> stepped;
    };

    // Puts a cell on its layer's stepped list when its tile is animated and
    // it is not there yet. Inline, so the per-cell loops make no calls.
    static void WatchCell(LayerAnimation& animation, uint32_t cell, const Tile* tile) {
        if (!tile || !tile->animated || animation.stepped[cell])
            return;
        animation.stepped[cell] = 1;
        animation.steppedCells.push_back(cell);
    }

    std::vector<LayerAnimation> layers_;
};

} // namespace talvex::map
