// The obstruction test: a sprite's base rectangle against the obstructed
// pixels of a layer's tiles and the hit boxes of obstructive doodads.
#include "map/MapHelpers.h"
#include "map/MapSprites.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace talvex::map {

// Every cell of the layer, column 0 and row 0 included, tests its tile;
// points off the layer and cells whose tile is not in the tileset block
// nothing. Only the part of the area on the layer is looked at, and a cell
// the area covers whole asks once whether its tile blocks anywhere, so the
// cost follows the cells covered, not the size of the area.
bool MapSprites::TilesBlockArea(const PixelArea& area, int layer) const {
    if (!map_.IsValidLayer(layer))
        return false;
    const Tileset& tileset = map_.GetTileset();
    const int64_t tw = tileset.TileWidth();
    const int64_t th = tileset.TileHeight();
    if (tw <= 0 || th <= 0)
        return false;
    const MapLayer& cells = map_.Layer(layer);
    const ShownCells shown = map_.Shown(layer);
    const int64_t left = std::max<int64_t>(area.left, 0);
    const int64_t top = std::max<int64_t>(area.top, 0);
    const int64_t right = std::min<int64_t>(area.right, cells.Width() * tw - 1);
    const int64_t bottom = std::min<int64_t>(area.bottom, cells.Height() * th - 1);
    if (left > right || top > bottom)
        return false;

    std::vector<int8_t> blocksAnywhere(static_cast<size_t>(tileset.TileCount()), -1);
    auto blocksIn = [&](const Tile& tile, int x0, int y0, int x1, int y1) {
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px)
                if (tile.IsObstructed(px, py))
                    return true;
        return false;
    };
    for (int64_t row = top / th; row <= bottom / th; ++row) {
        for (int64_t column = left / tw; column <= right / tw; ++column) {
            int index = shown.At(static_cast<int>(column), static_cast<int>(row));
            if (!tileset.IsValidTile(index))
                continue;
            const Tile& tile = tileset.TileAt(index);
            const int x0 = static_cast<int>(std::max(left, column * tw) - column * tw);
            const int y0 = static_cast<int>(std::max(top, row * th) - row * th);
            const int x1 = static_cast<int>(std::min(right, column * tw + tw - 1) - column * tw);
            const int y1 = static_cast<int>(std::min(bottom, row * th + th - 1) - row * th);
            bool whole = x0 == 0 && y0 == 0 && x1 == tw - 1 && y1 == th - 1;
            if (whole) {
                int8_t& known = blocksAnywhere[static_cast<size_t>(index)];
                if (known < 0)
                    known = blocksIn(tile, x0, y0, x1, y1) ? 1 : 0;
                if (known)
                    return true;
            } else if (blocksIn(tile, x0, y0, x1, y1)) {
                return true;
            }
        }
    }
    return false;
}

// Doodads block on every layer; an area blocks when it meets a hit box.
bool MapSprites::DoodadsBlockArea(const PixelArea& area) const {
    for (const Doodad& doodad : doodads_) {
        if (!doodad.entity->IsObstructive())
            continue;
        const HalfSize half = BaseHalfSize(doodad.spriteset->Base());
        const int64_t hw = half.width;
        const int64_t hh = half.height;
        const int64_t dx = doodad.entity->X();
        const int64_t dy = doodad.entity->Y();
        if (dx - hw <= area.right && area.left <= dx + hw && dy - hh <= area.bottom &&
            area.top <= dy + hh)
            return true;
    }
    return false;
}

// The base rectangle of `spriteset` centred on (x, y).
MapSprites::PixelArea MapSprites::BaseArea(const SpritesetImages& spriteset, int x, int y) {
    const SpritesetBase& base = spriteset.Base();
    int left = std::min(base.x1, base.x2);
    int right = std::max(base.x1, base.x2);
    int top = std::min(base.y1, base.y2);
    int bottom = std::max(base.y1, base.y2);
    int cx = (left + right) / 2;
    int cy = (top + bottom) / 2;
    return PixelArea{int64_t{x} + left - cx, int64_t{y} + top - cy, int64_t{x} + right - cx,
                     int64_t{y} + bottom - cy};
}

// The base rectangle centred on (x, y) blocks where any of its points does.
bool MapSprites::IsObstructed(const SpritesetImages* spriteset, int x, int y, int layer) const {
    if (!spriteset)
        return false;
    PixelArea area = BaseArea(*spriteset, x, y);
    return TilesBlockArea(area, layer) || DoodadsBlockArea(area);
}

// Persons on `layer` other than `except`, and the party's leader there.
bool MapSprites::PersonsBlockArea(const PixelArea& area, int layer, const Person* except) const {
    auto meets = [&](const PixelArea& other) {
        return other.left <= area.right && area.left <= other.right && other.top <= area.bottom &&
               area.top <= other.bottom;
    };
    for (const Person& person : persons_) {
        if (&person != except && person.entity->Layer() == layer &&
            meets(BaseArea(*person.spriteset, person.entity->X(), person.entity->Y())))
            return true;
    }
    return !party_.empty() && place_.layer == layer &&
           meets(BaseArea(*party_[0].spriteset, place_.x, place_.y));
}

bool MapSprites::IsPersonObstructed(const std::string& name, int x, int y, bool persons) const {
    const Person* person = FindPerson(name);
    if (!person)
        return false;
    int layer = person->entity->Layer();
    return IsObstructed(person->spriteset, x, y, layer) ||
           (persons && PersonsBlockArea(BaseArea(*person->spriteset, x, y), layer, person));
}

} // namespace talvex::map
