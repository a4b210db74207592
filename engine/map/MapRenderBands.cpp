// Drawing a map frame in horizontal bands of the screen. Each band is
// cleared, gets every layer's tiles and the sprites on each layer in the
// frame's order, and the colour mask, while its pixels are still in the
// cache; one pass over the screen instead of one per layer. Cells under a
// fully opaque tile of a higher visible layer are not drawn: the opaque
// copy replaces every pixel they (and any sprite between them) would leave,
// so the result is the same bytes as RenderLayerByLayer.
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

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0;
};

Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        r.right = r.left, r.bottom = r.top;
    return r;
}

bool IsEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

void MapView::RenderInBands() {
    const int width = host_.ScreenWidth();
    const int height = host_.ScreenHeight();
    const Tileset& tileset = map_.GetTileset();
    const int tw = tileset.TileWidth();
    const int th = tileset.TileHeight();
    if (width <= 0 || height <= 0 || tw <= 0 || th <= 0) {
        RenderLayerByLayer();
        return;
    }
    int clipX, clipY, clipWidth, clipHeight;
    host_.GetClippingRectangle(clipX, clipY, clipWidth, clipHeight);
    const Rect clip{clipX, clipY, clipX + clipWidth, clipY + clipHeight};

    const int layerCount = map_.LayerCount();
    std::vector<std::vector<DrawEntry>> sprites(static_cast<size_t>(layerCount));
    for (int layer = 0; layer < layerCount; ++layer)
        sprites[static_cast<size_t>(layer)] = SpritesOnLayer(layer);

    const int hw = width / 2;
    const int hh = height / 2;
    const ScreenPoint camera = GetCamera();
    const int ox = camera.x % tw;
    const int oy = camera.y % th;
    const int cameraColumn = camera.x / tw;
    const int cameraRow = camera.y / th;
    const CellRange cells = VisibleCells();
    const int columns = cells.lastColumn - cells.firstColumn + 1;
    auto cellX = [&](int column) { return (column - cameraColumn) * tw - ox + hw; };
    auto cellY = [&](int row) { return (row - cameraRow) * th - oy + hh; };

    // Per tile of the tileset, looked up for every cell: its image, whether
    // it is drawn at all and whether it is opaque. Tiles outside the tileset
    // read the last entry, which is drawn as nothing.
    struct TileLook {
        video::Image image;
        bool drawn;
        bool opaque;
    };
    const uint32_t tileCount = static_cast<uint32_t>(tileset.TileCount());
    std::vector<TileLook> tiles(tileCount + 1, TileLook{nullptr, false, false});
    for (uint32_t t = 0; t < tileCount; ++t) {
        int tile = static_cast<int>(t);
        tiles[t] = TileLook{map_.TileImage(tile), !map_.IsTileBlank(tile), map_.IsTileOpaque(tile)};
    }
    auto look = [&](int32_t tile) -> const TileLook& {
        uint32_t index = static_cast<uint32_t>(tile);
        return tiles[index < tileCount ? index : tileCount];
    };

    // Bands are whole rows of cells, so that no tile is cut by a band.
    const int64_t rowBytes = static_cast<int64_t>(width) * th * 4;
    const int rowsPerBand = static_cast<int>(std::max<int64_t>(1, BandBytes / rowBytes));
    const size_t bandCells = static_cast<size_t>(columns) * rowsPerBand;
    // Per cell of a band: the highest visible layer whose tile there is
    // opaque, or -1; layers below it are not drawn there.
    std::vector<int> lowestDrawn(bandCells);
    // A band's blits in drawing order, sent to the driver in one call, or
    // in a few when a band has very many (tiny tiles, many layers). One
    // layer's cells always fit.
    std::vector<video::ImageBlit> blits(bandCells + BlitBatch);

    for (int firstRow = cells.firstRow; firstRow <= cells.lastRow; firstRow += rowsPerBand) {
        const int lastRow = std::min(cells.lastRow, firstRow + rowsPerBand - 1);
        // The first band reaches up to the screen's top and the last down to
        // its bottom, so that bands clear and mask every screen row.
        Rect band{0, firstRow == cells.firstRow ? 0 : cellY(firstRow), width,
                  lastRow == cells.lastRow ? height : cellY(lastRow) + th};
        band = Intersect(band, Rect{0, 0, width, height});
        if (IsEmpty(band))
            continue;
        const int bandHeight = band.bottom - band.top;
        const Rect bandClip = Intersect(band, clip);

        // Calls `visit(row, column, tile, lowest)` for the band's cells that
        // lie on the layer, row by row; `lowest` is the cell's lowestDrawn.
        auto eachCell = [&](const MapLayer& layer, auto&& visit) {
            const int top = std::max(firstRow, 0), bottom = std::min(lastRow, layer.Height() - 1);
            const int left = std::max(cells.firstColumn, 0);
            const int right = std::min(cells.lastColumn, layer.Width() - 1);
            if (left > right)
                return;
            for (int row = top; row <= bottom; ++row) {
                const int32_t* cell = &layer.Cells()[static_cast<size_t>(row) * layer.Width()];
                int* lowest = lowestDrawn.data() + static_cast<size_t>(row - firstRow) * columns +
                              (left - cells.firstColumn);
                for (int column = left; column <= right; ++column)
                    visit(row, column, look(cell[column]), lowest[column - left]);
            }
        };

        // Selections without branches: the kinds of neighbouring cells
        // follow no pattern a branch predictor could learn.
        std::fill(lowestDrawn.begin(), lowestDrawn.end(), -1);
        for (int layer = 0; layer < layerCount; ++layer)
            if (map_.Layer(layer).IsVisible())
                eachCell(map_.Layer(layer), [&](int, int, const TileLook& tile, int& lowest) {
                    lowest = tile.opaque ? layer : lowest;
                });
        // Opaque tiles inside the clip that replace every pixel of the band
        // leave no black to show.
        bool covered = !IsEmpty(bandClip) && bandClip.left == band.left &&
                       bandClip.top == band.top && bandClip.right == band.right &&
                       bandClip.bottom == band.bottom;
        for (int i = 0; covered && i < (lastRow - firstRow + 1) * columns; ++i)
            covered = lowestDrawn[static_cast<size_t>(i)] >= 0;
        if (!covered)
            host_.ApplyColorMaskToRectangle(0, band.top, width, bandHeight, OpaqueBlack);

        if (!IsEmpty(bandClip)) {
            host_.SetClippingRectangle(bandClip.left, bandClip.top, bandClip.right - bandClip.left,
                                       bandClip.bottom - bandClip.top);
            size_t count = 0;
            auto flush = [&] {
                host_.BlitImages(blits.data(), static_cast<int>(count));
                count = 0;
            };
            for (int layer = 0; layer < layerCount; ++layer) {
                if (count + bandCells > blits.size())
                    flush();
                if (map_.Layer(layer).IsVisible())
                    eachCell(map_.Layer(layer), [&](int row, int column, const TileLook& tile,
                                                    int& lowest) {
                        blits[count] = video::ImageBlit{tile.image, cellX(column), cellY(row)};
                        count += tile.drawn && layer >= lowest;
                    });
                for (const DrawEntry& entry : sprites[static_cast<size_t>(layer)]) {
                    int top = entry.y - entry.hy;
                    if (top >= bandClip.bottom || top + entry.height <= bandClip.top)
                        continue;
                    if (count == blits.size())
                        flush();
                    blits[count++] = video::ImageBlit{entry.image, entry.x - entry.hx, top};
                }
            }
            flush();
        }
        host_.ApplyColorMaskToRectangle(0, band.top, width, bandHeight, maskCurrent_);
    }
    host_.SetClippingRectangle(clipX, clipY, clipWidth, clipHeight);
}

} // namespace talvex::map
