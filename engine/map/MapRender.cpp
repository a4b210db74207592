// Drawing a frame of the map around the camera, and the colour mask.
#include "map/MapEngineState.h"

#include <algorithm>

namespace {

int Abs(int value) {
    return value < 0 ? -value : value;
}

DrawEntry EntryFor(const ScreenPoint& at, const SpritesetImages& spriteset, Image image) {
    const SpritesetBase& base = spriteset.Base();
    return DrawEntry{at.x,
                     at.y,
                     Abs(base.x1 + base.x2) / 2,
                     Abs(base.y1 + base.y2) / 2,
                     image,
                     spriteset.Frames().FrameHeight()};
}

} // namespace

ScreenPoint MapEngineState::GetCamera() const {
    int hw = host_.ScreenWidth() / 2;
    int hh = host_.ScreenHeight() / 2;
    int x = cameraX;
    int y = cameraY;
    if (x < hw)
        x = hw;
    if (y < hh)
        y = hh;
    if (map_.IsValidLayer(partyLayer)) {
        const MapLayer& layer = map_.Layer(partyLayer);
        int64_t right = static_cast<int64_t>(layer.width) * map_.GetTileset().TileWidth() - hw;
        int64_t bottom = static_cast<int64_t>(layer.height) * map_.GetTileset().TileHeight() - hh;
        if (x > right)
            x = static_cast<int>(right);
        if (y > bottom)
            y = static_cast<int>(bottom);
    }
    return ScreenPoint{x, y};
}

ScreenPoint MapEngineState::MapToScreen(int mx, int my) const {
    ScreenPoint camera = GetCamera();
    return ScreenPoint{host_.ScreenWidth() / 2 + mx - camera.x,
                       host_.ScreenHeight() / 2 + my - camera.y};
}

CellRange MapEngineState::VisibleCells() const {
    int tw = map_.GetTileset().TileWidth();
    int th = map_.GetTileset().TileHeight();
    if (tw <= 0 || th <= 0)
        return CellRange{0, -1, 0, -1};
    int hw = host_.ScreenWidth() / 2;
    int hh = host_.ScreenHeight() / 2;
    ScreenPoint camera = GetCamera();
    int column = camera.x / tw;
    int row = camera.y / th;
    return CellRange{column - hw / tw - 2, column + hw / tw + 1, row - hh / th - 2,
                     row + hh / th + 1};
}

void MapEngineState::DrawLayerTiles(int layerIndex) {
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

std::vector<DrawEntry> MapEngineState::SpritesOnLayer(int layer) const {
    std::vector<DrawEntry> list;
    for (const PartyMember& member : party_) {
        if (member.layer == layer)
            list.push_back(EntryFor(MapToScreen(member.x, member.y), *member.spriteset,
                                    member.spriteset->FrameImage(member.direction, member.frame)));
    }
    for (const Person& person : persons_) {
        if (person.entity->layer != layer)
            continue;
        // The picture changes every 8 moves.
        int frame = person.steps / 8;
        list.push_back(EntryFor(MapToScreen(person.entity->x, person.entity->y), *person.spriteset,
                                person.spriteset->FrameImage(person.direction, frame)));
    }
    for (const Doodad& doodad : doodads_) {
        if (doodad.entity->layer == layer)
            list.push_back(EntryFor(MapToScreen(doodad.entity->x, doodad.entity->y),
                                    *doodad.spriteset,
                                    doodad.spriteset->FrameImage(0, doodad.frame)));
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const DrawEntry& a, const DrawEntry& b) { return a.y < b.y; });
    return list;
}

void MapEngineState::RenderMapFrame() {
    if (host_.CanMaskRectangles())
        RenderInBands();
    else
        RenderLayerByLayer();
}

// The frame as it is defined: the screen cleared, then each layer over the
// whole screen, then the mask. RenderInBands gives the same pixels.
void MapEngineState::RenderLayerByLayer() {
    host_.ApplyColorMask(OpaqueBlack);
    for (int layer = 0; layer < map_.LayerCount(); ++layer) {
        if (map_.Layer(layer).IsVisible())
            DrawLayerTiles(layer);
        for (const DrawEntry& entry : SpritesOnLayer(layer))
            host_.BlitImage(entry.image, entry.x - entry.hx, entry.y - entry.hy);
    }
    host_.ApplyColorMask(maskCurrent_);
}

void MapEngineState::SetColorMask(RGBA color, int milliseconds) {
    maskStart_ = maskCurrent_;
    maskTarget_ = color;
    maskElapsed_ = 0;
    maskDuration_ = static_cast<int32_t>(static_cast<int64_t>(milliseconds) * 60 / 1000);
}

void MapEngineState::ClearColorMasks() {
    maskStart_ = maskCurrent_ = maskTarget_ = RGBA{};
    maskDuration_ = 0;
    maskElapsed_ = 0;
}

void MapEngineState::UpdateColorMask() {
    if (maskDuration_ <= 0)
        return;
    auto mix = [&](uint8_t start, uint8_t target) {
        int64_t value = (static_cast<int64_t>(start) * (maskDuration_ - maskElapsed_) +
                         static_cast<int64_t>(target) * maskElapsed_) /
                        maskDuration_;
        return static_cast<uint8_t>(value);
    };
    maskCurrent_ =
        RGBA{mix(maskStart_.red, maskTarget_.red), mix(maskStart_.green, maskTarget_.green),
             mix(maskStart_.blue, maskTarget_.blue), mix(maskStart_.alpha, maskTarget_.alpha)};
    if (++maskElapsed_ >= maskDuration_) {
        maskDuration_ = 0;
        maskElapsed_ = 0;
        maskStart_ = maskTarget_;
        maskCurrent_ = maskTarget_;
    }
}
