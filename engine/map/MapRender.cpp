// Drawing a frame of the map around the camera, layer by layer.
#include "map/MapHelpers.h"
#include "map/MapView.h"

#include <algorithm>

namespace talvex::map {

namespace {

DrawEntry EntryFor(const ScreenPoint& at, const SpritesetImages& spriteset, video::Image image) {
    const SpritesetBase& base = spriteset.Base();
    return DrawEntry{at.x,
                     at.y,
                     Abs(base.x1 + base.x2) / 2,
                     Abs(base.y1 + base.y2) / 2,
                     image,
                     spriteset.Frames().FrameHeight()};
}

} // namespace

void MapView::DrawLayerTiles(int layerIndex) {
    const MapLayer& layer = map_.Layer(layerIndex);
    const Tileset& tileset = map_.GetTileset();
    int tw = tileset.TileWidth();
    int th = tileset.TileHeight();
    if (tw <= 0 || th <= 0)
        return;
    int hw = host_.ScreenWidth() / 2;
    int hh = host_.ScreenHeight() / 2;
    ScreenPoint camera = GetCamera();
    int ox = camera.x % tw;
    int oy = camera.y % th;
    int column = camera.x / tw;
    int row = camera.y / th;
    CellRange cells = VisibleCells();
    for (int c = cells.firstColumn; c <= cells.lastColumn; ++c) {
        for (int r = cells.firstRow; r <= cells.lastRow; ++r) {
            if (!layer.Contains(c, r))
                continue;
            // Tiles outside the tileset are drawn as nothing; fully
            // transparent ones would change nothing.
            int tile = layer.Cell(c, r);
            if (map_.IsTileBlank(tile))
                continue;
            host_.BlitImage(map_.TileImage(tile), (c - column) * tw - ox + hw,
                            (r - row) * th - oy + hh);
        }
    }
}

std::vector<DrawEntry> MapView::SpritesOnLayer(int layer) const {
    std::vector<DrawEntry> list;
    for (const PartyMember& member : sprites_.Party()) {
        if (member.layer == layer)
            list.push_back(EntryFor(MapToScreen(member.x, member.y), *member.spriteset,
                                    member.spriteset->FrameImage(member.direction, member.frame)));
    }
    for (const Person& person : sprites_.Persons()) {
        if (person.entity->Layer() != layer || !person.visible)
            continue;
        // The picture changes every 8 moves.
        int frame = person.steps / 8;
        list.push_back(EntryFor(MapToScreen(person.entity->X(), person.entity->Y()),
                                *person.spriteset,
                                person.spriteset->FrameImage(person.direction, frame)));
    }
    for (const Doodad& doodad : sprites_.Doodads()) {
        if (doodad.entity->Layer() == layer)
            list.push_back(EntryFor(MapToScreen(doodad.entity->X(), doodad.entity->Y()),
                                    *doodad.spriteset,
                                    doodad.spriteset->FrameImage(0, doodad.frame)));
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const DrawEntry& a, const DrawEntry& b) { return a.y < b.y; });
    return list;
}

void MapView::RenderFrame() {
    if (host_.CanMaskRectangles())
        RenderInBands();
    else
        RenderLayerByLayer();
}

// The frame as it is defined: the screen cleared, then each layer over the
// whole screen, then the mask. RenderInBands gives the same pixels.
void MapView::RenderLayerByLayer() {
    host_.ApplyColorMask(OpaqueBlack);
    for (int layer = 0; layer < map_.LayerCount(); ++layer) {
        if (map_.Layer(layer).IsVisible())
            DrawLayerTiles(layer);
        for (const DrawEntry& entry : SpritesOnLayer(layer))
            host_.BlitImage(entry.image, entry.x - entry.hx, entry.y - entry.hy);
    }
    host_.ApplyColorMask(maskCurrent_);
}

} // namespace talvex::map
