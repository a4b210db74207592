// The camera: where it looks, kept inside the party's layer, and the map
// points and cells a frame shows around it.
#include "map/MapView.h"

namespace talvex::map {

MapView::MapView(MapEngineHost& host, const Map& map, const MapSprites& sprites)
    : host_(host), map_(map), sprites_(sprites) {}

// A camera placed by a script stays where it is put until FollowParty(true)
// or the next ChangeMap.
void MapView::SetCameraPosition(int x, int y) {
    camera_.x = x;
    camera_.y = y;
    camera_.followsParty = false;
}

void MapView::FollowParty(bool on) {
    camera_.followsParty = on;
    TrackParty();
}

void MapView::TrackParty() {
    if (camera_.followsParty) {
        camera_.x = sprites_.PartyX();
        camera_.y = sprites_.PartyY();
    }
}

Point MapView::GetCamera() const {
    int hw = host_.ScreenWidth() / 2;
    int hh = host_.ScreenHeight() / 2;
    int x = camera_.x;
    int y = camera_.y;
    if (x < hw)
        x = hw;
    if (y < hh)
        y = hh;
    if (map_.IsValidLayer(sprites_.PartyLayer())) {
        const MapLayer& layer = map_.Layer(sprites_.PartyLayer());
        int64_t width = static_cast<int64_t>(layer.Width()) * map_.GetTileset().TileWidth();
        int64_t height = static_cast<int64_t>(layer.Height()) * map_.GetTileset().TileHeight();
        if (x > width - hw)
            x = static_cast<int>(width - hw);
        if (y > height - hh)
            y = static_cast<int>(height - hh);
        // Centred: the map's left (top) edge half the spare room from the screen's.
        if (centering_ || map_.CentersSmallMap()) {
            if (width < host_.ScreenWidth())
                x = static_cast<int>(hw - (host_.ScreenWidth() - width) / 2);
            if (height < host_.ScreenHeight())
                y = static_cast<int>(hh - (host_.ScreenHeight() - height) / 2);
        }
    }
    return Point{x, y};
}

Point MapView::MapToScreen(int mx, int my) const {
    Point camera = GetCamera();
    return Point{host_.ScreenWidth() / 2 + mx - camera.x, host_.ScreenHeight() / 2 + my - camera.y};
}

Rect MapView::VisibleCells() const {
    int tw = map_.GetTileset().TileWidth();
    int th = map_.GetTileset().TileHeight();
    if (tw <= 0 || th <= 0)
        return Rect{};
    int hw = host_.ScreenWidth() / 2;
    int hh = host_.ScreenHeight() / 2;
    Point camera = GetCamera();
    int column = camera.x / tw;
    int row = camera.y / th;
    const int firstColumn = column - hw / tw - 2, lastColumn = column + hw / tw + 1;
    const int firstRow = row - hh / th - 2, lastRow = row + hh / th + 1;
    return Rect{firstColumn, firstRow, lastColumn - firstColumn + 1, lastRow - firstRow + 1};
}

} // namespace talvex::map
