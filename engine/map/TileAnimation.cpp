#include "map/TileAnimation.h"

#include "map/Map.h"

namespace talvex::map {

namespace {

// The tile of a cell when it is in the tileset, else nullptr.
inline const Tile* CellTile(const Tileset& tileset, int32_t index) {
    return tileset.IsValidTile(index) ? &tileset.TileAt(index) : nullptr;
}

} // namespace

void TileAnimation::Start(const std::vector<MapLayer>& layers, const Tileset& tileset) {
    layers_.clear();
    layers_.resize(layers.size());
    for (size_t l = 0; l < layers.size(); ++l) {
        const std::vector<int32_t>& cells = layers[l].Cells();
        LayerAnimation& animation = layers_[l];
        animation.countdowns.assign(cells.size(), 0);
        animation.stepped.assign(cells.size(), 0);
        for (size_t i = 0; i < cells.size(); ++i) {
            const Tile* tile = CellTile(tileset, cells[i]);
            if (tile)
                animation.countdowns[i] = tile->delay;
            WatchCell(animation, static_cast<uint32_t>(i), tile);
        }
    }
}

int32_t TileAnimation::Countdown(size_t layer, size_t cell) const {
    if (layer >= layers_.size() || cell >= layers_[layer].countdowns.size())
        return 0;
    return layers_[layer].countdowns[cell];
}

// A cell moves on at most one tile per update. Cells whose tile is not in
// the tileset, and tiles whose next tile is not, stay as they are. Only
// listed cells can change; each is stepped on its own, so the order of the
// list does not matter. A cell leaves the list when its tile is no longer
// animated, or when its next tile is outside the tileset (its countdown
// then stays at 0 until a write gives it another tile).
void TileAnimation::Step(std::vector<MapLayer>& layers, const Tileset& tileset) {
    for (size_t l = 0; l < layers.size() && l < layers_.size(); ++l) {
        MapLayer& layer = layers[l];
        LayerAnimation& animation = layers_[l];
        std::vector<uint32_t>& listed = animation.steppedCells;
        size_t kept = 0;
        for (uint32_t cell : listed) {
            const Tile* tile = CellTile(tileset, layer.CellAt(cell));
            bool keep = tile && tile->animated;
            if (keep && !tileset.IsValidTile(tile->nextTile)) {
                animation.countdowns[cell] = 0;
                keep = false;
            }
            if (keep && --animation.countdowns[cell] <= 0) {
                layer.SetCellAt(cell, tile->nextTile);
                animation.countdowns[cell] = tileset.TileAt(tile->nextTile).delay;
            }
            if (keep)
                listed[kept++] = cell;
            else
                animation.stepped[cell] = 0;
        }
        listed.resize(kept);
    }
}

} // namespace talvex::map
