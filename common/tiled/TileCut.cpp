/*
 * Loads a tileset's image and cuts it into tiles row by row, then goes over the tiles listed in
 * the tileset twice: first to mark obstruction, then to link animation frames. All three passes
 * write into `result.tiles`, indexed by the tile's id within the tileset. The order counts, as the
 * first pass sizes the arrays and the second checks every listed id against `count` before the
 * third indexes by it. A ConvertError thrown midway leaves `result` partly filled.
 */
#include "TileCut.h"

#include "ConvertError.h"
#include "PropertyValues.h"
#include "common/FileHandle.h"
#include "common/Surface.h"
#include "common/TextNumbers.h"

#include <algorithm>
#include <cmath>

namespace talvex::tiled {

void CutTileset(TiledFiles& files, const TiledTileset& ts, int offset, CutTiles& result) {
    std::string where = "tileset '" + ts.name + "'";
    if (ts.tileWidth <= 0 || ts.tileHeight <= 0 || ts.tileWidth > MaxSurfaceSide ||
        ts.tileHeight > MaxSurfaceSide || ts.margin < 0 || ts.spacing < 0)
        throw ConvertError{where + " has an impossible tile size, margin or spacing"};

    FilePtr file = files.Open(ts.imagePath);
    if (!file)
        throw ConvertError{where + ": image " + ts.imagePath + " cannot be opened"};
    Surface image;
    if (!image.Load(file.get()) || image.Empty())
        throw ConvertError{where + ": image " + ts.imagePath +
                           " is not a picture that can be read"};
    // The loaded picture is all the cutting needs, so the file is let go before the loop.
    file.reset();
    unsigned keyRed = 0, keyGreen = 0, keyBlue = 0;
    bool keyed = !ts.transparentColor.empty() &&
                 ParseHexColor(ts.transparentColor, keyRed, keyGreen, keyBlue);

    long long stepX = ts.tileWidth + ts.spacing, stepY = ts.tileHeight + ts.spacing;
    // A gap follows each tile but the last, so one spacing is added before dividing: 67 pixels
    // with 16-pixel tiles, spacing 1 and no margin give 68 / 17 = 4 columns, where 67 / 17 would
    // give 3.
    int columns = ts.columns > 0
                      ? ts.columns
                      : static_cast<int>((image.Width() - 2LL * ts.margin + ts.spacing) / stepX);
    int rows = static_cast<int>((image.Height() - 2LL * ts.margin + ts.spacing) / stepY);
    long long count = ts.tileCount > 0 ? ts.tileCount : static_cast<long long>(columns) * rows;
    if (columns <= 0 || count <= 0)
        throw ConvertError{where + ": image " + ts.imagePath + " holds no whole tile"};
    if (count > 65534)
        throw ConvertError{where + " has " + std::to_string(count) + " tiles; at most 65534 fit"};

    size_t area = static_cast<size_t>(ts.tileWidth) * ts.tileHeight;
    std::vector<MapTileData>& tiles = result.tiles;
    tiles.assign(static_cast<size_t>(count), MapTileData());
    for (long long i = 0; i < count; ++i) {
        long long left = ts.margin + (i % columns) * stepX, top = ts.margin + (i / columns) * stepY;
        // The tileset's own columns and tile count may claim more than the image holds, so each
        // tile's box is checked before its pixels are read.
        if (left + ts.tileWidth > image.Width() || top + ts.tileHeight > image.Height())
            throw ConvertError{where + ": tile " + std::to_string(i) + " lies outside image " +
                               ts.imagePath};
        MapTileData& tile = tiles[i];
        tile.pixels.resize(area);
        tile.obstruction.assign(area, 0);
        for (int y = 0; y < ts.tileHeight; ++y)
            for (int x = 0; x < ts.tileWidth; ++x) {
                RGBA pixel = image.At(static_cast<int>(left + x), static_cast<int>(top + y));
                // The key colour is compared without alpha; a match loses its alpha but keeps its
                // colours.
                if (keyed && pixel.red == keyRed && pixel.green == keyGreen &&
                    pixel.blue == keyBlue)
                    pixel.alpha = 0;
                tile.pixels[static_cast<size_t>(y) * ts.tileWidth + x] = pixel;
            }
    }

    // Obstruction: collision shapes by their bounding boxes, or the whole tile.
    for (const TiledTile& t : ts.tiles) {
        std::string tileWhere = where + " tile " + std::to_string(t.id);
        if (t.id < 0 || t.id >= count)
            throw ConvertError{tileWhere + " is not in the tileset"};
        MapTileData& tile = tiles[t.id];
        if (BoolProperty(t.properties, "obstruct", tileWhere))
            tile.obstruction.assign(area, 1);
        for (const TiledRect& r : t.collision) {
            // Shapes are rounded to whole pixels and clipped to the tile, which keeps the writes
            // inside it: on a 16-pixel tile, x 10.6 and width 8 round to 11 and 19 and mark
            // columns 11 to 15.
            int x0 = std::max(0, static_cast<int>(std::lround(r.x)));
            int y0 = std::max(0, static_cast<int>(std::lround(r.y)));
            int x1 = std::min<long>(ts.tileWidth, std::lround(r.x + r.width));
            int y1 = std::min<long>(ts.tileHeight, std::lround(r.y + r.height));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    tile.obstruction[static_cast<size_t>(y) * ts.tileWidth + x] = 1;
        }
    }

    // Animations become chains: each frame tile shows for its duration, then
    // gives way to the next frame. A tile that would need two different
    // successors cannot be expressed.
    std::vector<int>& firstFrameOf = result.firstFrameOf;
    firstFrameOf.assign(static_cast<size_t>(count), -1);
    // The id of the tile whose animation last linked each frame tile, or -1; it tells a link
    // already made from a fresh one and names the other animation in the message.
    std::vector<int> chainOwner(static_cast<size_t>(count), -1);
    for (const TiledTile& t : ts.tiles) {
        if (t.animation.empty())
            continue;
        std::string tileWhere = where + " tile " + std::to_string(t.id);
        for (size_t f = 0; f < t.animation.size(); ++f) {
            const TiledFrame& frame = t.animation[f];
            // The modulo links the last frame back to the first, and a lone frame to itself.
            const TiledFrame& next = t.animation[(f + 1) % t.animation.size()];
            if (frame.tileId < 0 || frame.tileId >= count || next.tileId < 0 ||
                next.tileId >= count)
                throw ConvertError{tileWhere + ": animation frame " + std::to_string(f) +
                                   " shows a tile not in the tileset"};
            MapTileData& tile = tiles[frame.tileId];
            int delay = MillisecondsToUpdates(frame.duration);
            // Animations may share a frame tile when they agree on its successor and delay. Frames
            // 4, 5, 4, 6 fail at the second 4, which is already followed by 5 and would now need
            // 6.
            if (chainOwner[frame.tileId] >= 0 &&
                (tile.nextTile != next.tileId + offset || tile.delay != delay))
                throw ConvertError{tileWhere + ": animation frame " + std::to_string(f) +
                                   " (tile " + std::to_string(frame.tileId) +
                                   ") does not form a chain with the animation of tile " +
                                   std::to_string(chainOwner[frame.tileId]) +
                                   ": a tile can be followed by only one tile"};
            chainOwner[frame.tileId] = t.id;
            tile.animated = true;
            tile.nextTile = next.tileId + offset;
            tile.delay = delay;
        }
        // Cells of an animated tile start with its first frame, as Tiled shows them.
        firstFrameOf[t.id] = t.animation[0].tileId + offset;
    }
}

} // namespace talvex::tiled
