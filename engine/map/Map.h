#pragma once
// One playing area read from a .rmp file: tile layers, entities, the party's
// start, music and script names and the embedded tileset. At load it makes
// one driver image per tile and starts its tile animation (TileAnimation).
// Cells are written only through SetCell, which keeps the animation's lists
// right.
#include "common/FileHandle.h"
#include "common/Tileset.h"
#include "map/ImageMaker.h"
#include "map/MapEntity.h"
#include "map/TileAnimation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MapLayer {
public:
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    // width × height tile indices, row by row, top row first.
    std::vector<int32_t> cells;
    // Stored from the file, not used.
    int8_t pairs[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int32_t Cell(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }

private:
    bool visible_ = true;
};

class Map {
public:
    Map() = default;
    Map(Map&&) = default;
    Map& operator=(Map&&) = default;

    // Reads the map (closing the file in every case) and makes its tile
    // images with `images`. A refused file leaves an empty map.
    bool Load(FilePtr file, ImageMaker& images);
    // The same without tile images, for code that never draws.
    bool Read(FilePtr file);

    int32_t startX = 0;
    int32_t startY = 0;
    int32_t startLayer = 0;
    int32_t startDirection = 0;
    std::string musicName;
    std::string scriptName;

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    bool IsValidLayer(int layer) const { return layer >= 0 && layer < LayerCount(); }
    // 0 <= layer < LayerCount(). Read only: cells change through SetCell and
    // visibility through SetLayerVisible.
    const MapLayer& Layer(int layer) const { return layers_[static_cast<size_t>(layer)]; }

    int EntityCount() const { return static_cast<int>(entities_.size()); }
    MapEntity& Entity(int index) { return *entities_[static_cast<size_t>(index)]; }
    const MapEntity& Entity(int index) const { return *entities_[static_cast<size_t>(index)]; }

    // Read only: the animation lists and blank flags are made from it at load.
    const Tileset& GetTileset() const { return tileset_; }
    // nullptr for an index outside the tileset or before images were made.
    Image TileImage(int tile) const;
    // Whether drawing the tile would change nothing (every pixel fully
    // transparent); true for an index outside the tileset.
    bool IsTileBlank(int tile) const;
    // Whether drawing the tile replaces every pixel of its cell (every pixel
    // fully opaque); false for an index outside the tileset.
    bool IsTileOpaque(int tile) const {
        return tile >= 0 && static_cast<size_t>(tile) < tileOpaque_.size() &&
               tileOpaque_[static_cast<size_t>(tile)];
    }

    // Out-of-range layers and cells read 0 and are not written.
    // (Inline: scripts read cells in tight loops.)
    int32_t GetCell(int layer, int x, int y) const {
        if (!IsValidLayer(layer) || !Layer(layer).Contains(x, y))
            return 0;
        return Layer(layer).Cell(x, y);
    }
    void SetCell(int layer, int x, int y, int32_t tile);
    // Layer visibility; an unknown layer reads as invisible and is not changed.
    bool IsLayerVisible(int layer) const;
    void SetLayerVisible(int layer, bool visible);

    // One animation step for every cell whose tile is animated.
    void UpdateTileAnimation();
    // The animation countdown of a cell; 0 outside the map.
    int32_t Countdown(int layer, int x, int y) const;

private:
    bool ReadContent(std::FILE* file);
    void MakeTileImages(ImageMaker& images);

    std::vector<MapLayer> layers_;
    std::vector<std::unique_ptr<MapEntity>> entities_;
    Tileset tileset_;
    std::vector<MapImage> tileImages_;
    std::vector<bool> tileOpaque_;
    std::vector<bool> tileBlank_;
    TileAnimation animation_;
};
