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

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvex::map {

// A named place where the party may enter the map (ChangeMap with an
// entrance, an exit that names one), and the way it then faces.
struct MapEntrance {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t layer = 0;
    int32_t direction = 4;
};

// One layer of cells. It always holds width × height cells.
class MapLayer {
public:
    MapLayer() = default;
    // `cells` row by row, top row first; cut or filled with 0 to width ×
    // height.
    MapLayer(std::string name, int32_t width, int32_t height, std::vector<int32_t> cells,
             const std::array<int8_t, 8>& pairs, bool visible);

    const std::string& Name() const { return name_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // width × height tile indices, row by row, top row first, as written:
    // by the file or the last SetCell. The tile a cell shows now, its
    // animation included, is the map's GetCell (or Shown).
    const std::vector<int32_t>& Cells() const { return cells_; }
    // Stored from the file, not used.
    const std::array<int8_t, 8>& Pairs() const { return pairs_; }

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    int32_t Cell(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
    // Written cells by index in cell order (0 <= index < width × height).
    // Only the map writes them, and tells its animation.
    int32_t CellAt(size_t index) const { return cells_[index]; }
    void SetCellAt(size_t index, int32_t tile) { cells_[index] = tile; }

private:
    std::string name_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<int32_t> cells_;
    std::array<int8_t, 8> pairs_{};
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

    // Where the party starts, as the file gives it.
    int32_t StartX() const { return startX_; }
    int32_t StartY() const { return startY_; }
    int32_t StartLayer() const { return startLayer_; }
    int32_t StartDirection() const { return startDirection_; }
    const std::string& MusicName() const { return musicName_; }
    const std::string& ScriptName() const { return scriptName_; }
    // Whether the file asks for the map to be centred when it is smaller
    // than the screen.
    bool CentersSmallMap() const { return centersSmallMap_; }
    // From the map's extension block; none for a map of the plain format.
    const std::vector<MapEntrance>& Entrances() const { return entrances_; }
    // The first entrance of that name (case counts); null for none.
    const MapEntrance* FindEntrance(const std::string& name) const;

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
    video::Image TileImage(int tile) const;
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
        const size_t cell = static_cast<size_t>(y) * Layer(layer).Width() + x;
        return animation_.ShownTile(static_cast<size_t>(layer), cell, Layer(layer).CellAt(cell));
    }
    // The tiles the cells of a layer (0 <= layer < LayerCount()) show now,
    // for code that reads many of them.
    ShownCells Shown(int layer) const {
        const MapLayer& cells = Layer(layer);
        return animation_.Shown(static_cast<size_t>(layer), cells.Cells().data(), cells.Width());
    }
    void SetCell(int layer, int x, int y, int32_t tile);
    // Layer visibility; an unknown layer reads as invisible and is not changed.
    bool IsLayerVisible(int layer) const;
    void SetLayerVisible(int layer, bool visible);

    // One animation step for every cell whose tile is animated; its cost
    // follows the animation's tracks, not the number of cells.
    void UpdateTileAnimation();
    // Tracks the animation follows (tests and benchmarks).
    size_t AnimationTrackCount() const { return animation_.TrackCount(); }
    // The animation countdown of a cell; 0 outside the map.
    int32_t Countdown(int layer, int x, int y) const;

private:
    bool ReadContent(std::FILE* file);
    bool ReadExtension(std::FILE* file, const std::vector<MapEntity*>& byFileIndex);
    void MakeTileImages(ImageMaker& images);

    int32_t startX_ = 0;
    int32_t startY_ = 0;
    int32_t startLayer_ = 0;
    int32_t startDirection_ = 0;
    std::string musicName_;
    std::string scriptName_;
    bool centersSmallMap_ = false;
    std::vector<MapLayer> layers_;
    std::vector<std::unique_ptr<MapEntity>> entities_;
    std::vector<MapEntrance> entrances_;
    Tileset tileset_;
    std::vector<MapImage> tileImages_;
    std::vector<bool> tileOpaque_;
    std::vector<bool> tileBlank_;
    TileAnimation animation_;
};

} // namespace talvex::map
