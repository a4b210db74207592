// Drawing a map frame in horizontal bands of the screen. Each band is
// cleared, gets every layer's tiles and the sprites on each layer in the
// frame's order, and the colour mask, while its pixels are still in the
// cache; one pass over the screen instead of one per layer. Cells under a
// fully opaque tile of a higher visible layer are not drawn: the opaque
// copy replaces every pixel they (and any sprite between them) would leave,
// so the result is the same bytes as drawing layer by layer over the whole
// screen, the frame as it is defined. A host that cannot mask a rectangle
// gets one band, the whole screen.
#include "map/MapView.h"

#include <algorithm>
#include <cstdint>

namespace talvex::map {

namespace {

// A band of this many bytes of screen, with the tile and sprite images it
// reads, stays in a core's second-level cache.
constexpr int BandBytes = 256 * 1024;
// Blits sent to the driver in one call, beyond one layer's cells of a band.
constexpr size_t BlitBatch = 4096;

using TileLook = MapView::TileLook;
using FrameScratch = MapView::FrameScratch;

// One frame, band by band. Cell (column, row) lands at screen (originX +
// column × tw, originY + row × th).
class BandedFrame {
public:
    BandedFrame(MapEngineHost& host, const Map& map, const MapView& view, FrameScratch& scratch);
    void Draw(RGBA mask);

private:
    void LookUpTiles();
    void DrawBand(int firstRow, int lastRow, RGBA mask);
    Rect BandRect(int firstRow, int lastRow) const;
    void FindLowestDrawn(int firstRow, int lastRow);
    bool IsCovered(const Rect& band, const Rect& bandClip, int rows) const;
    void Clear(const Rect& band, RGBA color);
    void AddCells(int layer, int firstRow, int lastRow);
    void AddSprites(int layer, const Rect& bandClip);
    void Flush();
    // Calls visit(row, column, look, lowest) for each cell of the band's
    // rows that lies on the layer, row by row; `lowest` is the cell's
    // entry in lowestDrawn.
    template <class Visit> void EachCell(int layer, int firstRow, int lastRow, Visit&& visit);

    MapEngineHost& host_;
    const Map& map_;
    FrameScratch& scratch_;
    const bool rectangles_;
    const int width_, height_, tw_, th_;
    const Rect cells_;
    // The first and last row and column of cells_, inclusive.
    const int firstRow_, lastRow_, firstColumn_, lastColumn_;
    const int columns_;
    int originX_ = 0, originY_ = 0;
    int rowsPerBand_ = 1;
    Rect clip_;
    uint32_t tileCount_ = 0;
    size_t bandCells_ = 0;
    size_t count_ = 0;
};

BandedFrame::BandedFrame(MapEngineHost& host, const Map& map, const MapView& view,
                         FrameScratch& scratch)
    : host_(host), map_(map), scratch_(scratch), rectangles_(host.CanMaskRectangles()),
      width_(host.ScreenWidth()), height_(host.ScreenHeight()), tw_(map.GetTileset().TileWidth()),
      th_(map.GetTileset().TileHeight()), cells_(view.VisibleCells()), firstRow_(cells_.y),
      lastRow_(cells_.y + cells_.height - 1), firstColumn_(cells_.x),
      lastColumn_(cells_.x + cells_.width - 1), columns_(cells_.width) {
    const Point camera = view.GetCamera();
    originX_ = width_ / 2 - camera.x;
    originY_ = height_ / 2 - camera.y;
    clip_ = Rect{0, 0, width_, height_};
    if (rectangles_) {
        clip_ = host_.ClippingRectangle();
        // Bands are whole rows of cells, so that no tile is cut by a band.
        const int64_t rowBytes = static_cast<int64_t>(width_) * th_ * 4;
        rowsPerBand_ = static_cast<int>(std::max<int64_t>(1, BandBytes / rowBytes));
    } else {
        rowsPerBand_ = cells_.height;
    }
}

// Per tile of the tileset, looked up for every cell: its image, whether it
// is drawn at all and whether it is opaque. Tiles outside the tileset read
// the last entry, which is drawn as nothing.
void BandedFrame::LookUpTiles() {
    tileCount_ = static_cast<uint32_t>(map_.GetTileset().TileCount());
    std::vector<TileLook>& tiles = scratch_.tiles;
    tiles.assign(tileCount_ + 1, TileLook{});
    for (uint32_t t = 0; t < tileCount_; ++t) {
        const int tile = static_cast<int>(t);
        tiles[t] = TileLook{map_.TileImage(tile), !map_.IsTileBlank(tile), map_.IsTileOpaque(tile)};
    }
}

void BandedFrame::Draw(RGBA mask) {
    LookUpTiles();
    bandCells_ = static_cast<size_t>(columns_) * rowsPerBand_;
    if (scratch_.lowestDrawn.size() < bandCells_)
        scratch_.lowestDrawn.resize(bandCells_);
    if (scratch_.blits.size() < bandCells_ + BlitBatch)
        scratch_.blits.resize(bandCells_ + BlitBatch);
    for (int firstRow = firstRow_; firstRow <= lastRow_; firstRow += rowsPerBand_)
        DrawBand(firstRow, std::min(lastRow_, firstRow + rowsPerBand_ - 1), mask);
    if (rectangles_)
        host_.SetClippingRectangle(clip_);
}

// The first band reaches up to the screen's top and the last down to its
// bottom, so that bands clear and mask every screen row.
Rect BandedFrame::BandRect(int firstRow, int lastRow) const {
    const int top = firstRow == firstRow_ ? 0 : originY_ + firstRow * th_;
    const int bottom = lastRow == lastRow_ ? height_ : originY_ + lastRow * th_ + th_;
    return Intersect(RectFromEdges(0, top, width_, bottom), Rect{0, 0, width_, height_});
}

void BandedFrame::DrawBand(int firstRow, int lastRow, RGBA mask) {
    const Rect band = BandRect(firstRow, lastRow);
    if (band.IsEmpty())
        return;
    const Rect bandClip = Intersect(band, clip_);
    FindLowestDrawn(firstRow, lastRow);
    if (!IsCovered(band, bandClip, lastRow - firstRow + 1))
        Clear(band, OpaqueBlack);
    if (!bandClip.IsEmpty()) {
        if (rectangles_)
            host_.SetClippingRectangle(bandClip);
        count_ = 0;
        for (int layer = 0; layer < map_.LayerCount(); ++layer) {
            if (count_ + bandCells_ > scratch_.blits.size())
                Flush();
            if (map_.Layer(layer).IsVisible())
                AddCells(layer, firstRow, lastRow);
            AddSprites(layer, bandClip);
        }
        Flush();
    }
    Clear(band, mask);
}

template <class Visit>
void BandedFrame::EachCell(int layer, int firstRow, int lastRow, Visit&& visit) {
    const MapLayer& cells = map_.Layer(layer);
    const int top = std::max(firstRow, 0), bottom = std::min(lastRow, cells.Height() - 1);
    const int left = std::max(firstColumn_, 0);
    const int right = std::min(lastColumn_, cells.Width() - 1);
    if (left > right)
        return;
    const ShownCells shown = map_.Shown(layer);
    const TileLook* tiles = scratch_.tiles.data();
    for (int row = top; row <= bottom; ++row) {
        const size_t rowStart = static_cast<size_t>(row) * cells.Width();
        int* lowest = scratch_.lowestDrawn.data() + static_cast<size_t>(row - firstRow) * columns_ +
                      (left - firstColumn_);
        for (int column = left; column <= right; ++column) {
            const uint32_t tile = static_cast<uint32_t>(shown.At(rowStart + column));
            visit(row, column, tiles[tile < tileCount_ ? tile : tileCount_], lowest[column - left]);
        }
    }
}

// Per cell of the band: the highest visible layer whose tile there is
// opaque, or -1. Selections without branches: the kinds of neighbouring
// cells follow no pattern a branch predictor could learn.
void BandedFrame::FindLowestDrawn(int firstRow, int lastRow) {
    std::fill(scratch_.lowestDrawn.begin(), scratch_.lowestDrawn.begin() + bandCells_, -1);
    for (int layer = 0; layer < map_.LayerCount(); ++layer)
        if (map_.Layer(layer).IsVisible())
            EachCell(layer, firstRow, lastRow, [&](int, int, const TileLook& tile, int& lowest) {
                lowest = tile.opaque ? layer : lowest;
            });
}

// Opaque tiles inside the clip that replace every pixel of the band leave
// no black to show. Only known when the host tells the clip.
bool BandedFrame::IsCovered(const Rect& band, const Rect& bandClip, int rows) const {
    bool covered = rectangles_ && !bandClip.IsEmpty() && bandClip == band;
    for (size_t i = 0; covered && i < static_cast<size_t>(rows) * columns_; ++i)
        covered = scratch_.lowestDrawn[i] >= 0;
    return covered;
}

void BandedFrame::Clear(const Rect& band, RGBA color) {
    if (rectangles_)
        host_.ApplyColorMaskToRectangle(Rect{0, band.y, width_, band.height}, color);
    else
        host_.ApplyColorMask(color);
}

// The layer's cells of the band that show, lowest layers hidden under
// opaque ones left out.
void BandedFrame::AddCells(int layer, int firstRow, int lastRow) {
    video::ImageBlit* blits = scratch_.blits.data();
    size_t count = count_;
    EachCell(layer, firstRow, lastRow, [&](int row, int column, const TileLook& tile, int& lowest) {
        blits[count] = video::ImageBlit{tile.image, originX_ + column * tw_, originY_ + row * th_};
        count += tile.drawn && layer >= lowest;
    });
    count_ = count;
}

void BandedFrame::AddSprites(int layer, const Rect& bandClip) {
    for (const DrawEntry& entry : scratch_.sprites[static_cast<size_t>(layer)]) {
        const int top = entry.y - entry.hy;
        if (top >= bandClip.Bottom() || top + entry.height <= bandClip.y)
            continue;
        if (count_ == scratch_.blits.size())
            Flush();
        scratch_.blits[count_++] = video::ImageBlit{entry.image, entry.x - entry.hx, top};
    }
}

void BandedFrame::Flush() {
    host_.BlitImages(scratch_.blits.data(), static_cast<int>(count_));
    count_ = 0;
}

} // namespace

void MapView::RenderFrame() {
    FindSpritesOnScreen();
    const Tileset& tileset = map_.GetTileset();
    if (tileset.TileWidth() > 0 && tileset.TileHeight() > 0 && host_.ScreenWidth() > 0 &&
        host_.ScreenHeight() > 0) {
        BandedFrame(host_, map_, *this, scratch_).Draw(maskCurrent_);
        return;
    }
    // Without a tile size there are no cells to draw, only sprites (and
    // without a screen nothing shows).
    host_.ApplyColorMask(OpaqueBlack);
    for (const std::vector<DrawEntry>& layer : scratch_.sprites)
        for (const DrawEntry& entry : layer)
            host_.BlitImage(entry.image, entry.x - entry.hx, entry.y - entry.hy);
    host_.ApplyColorMask(maskCurrent_);
}

} // namespace talvex::map
