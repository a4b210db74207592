#include "MapConvert.h"

#include "ConvertError.h"
#include "ObjectConvert.h"
#include "PropertyValues.h"
#include "TileCut.h"
#include "TileVariants.h"

#include <algorithm>
#include <cmath>

namespace talvex::tiled {

namespace {

// The largest tile side the converter makes a map of (a blank tile of
// 4096 x 4096 is already 80 MB with its obstruction).
constexpr int MaxTileSide = 4096;

std::string Size(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The index of the transparent tile for empty cells, added on first use.
int EmptyTile(MapTilesetData& tileset, int& emptyTile) {
    if (emptyTile < 0) {
        emptyTile = static_cast<int>(tileset.tiles.size());
        MapTileData blank;
        size_t area = static_cast<size_t>(tileset.tileWidth) * tileset.tileHeight;
        blank.pixels.assign(area, RGBA{0, 0, 0, 0});
        blank.obstruction.assign(area, 0);
        tileset.tiles.push_back(std::move(blank));
    }
    return emptyTile;
}

// Where each of the map's tilesets went in the one tileset the map file
// holds, or why it could not go there.
struct PlacedTileset {
    const TiledTileset* tiled = nullptr;
    long long firstGid = 1;
    long long count = 0; // tiles; for a tileset left out, what its gids cover
    int offset = -1;     // its first tile in the merged tileset; -1 when left out
    std::string refusal; // why it was left out
    bool used = false;
};

// Cuts every image-based tileset of the map's tile size into one tileset,
// in the map's order. Others are kept with the reason they cannot be used,
// which is an error only once a cell uses them.
std::vector<PlacedTileset> MergeTilesets(TiledFiles& files, const TiledMap& tiled,
                                         MapTilesetData& merged, std::vector<int>& firstFrameOf) {
    std::vector<PlacedTileset> placed;
    merged.tileWidth = tiled.tileWidth;
    merged.tileHeight = tiled.tileHeight;
    for (const TiledTileset& ts : tiled.tilesets) {
        PlacedTileset p;
        p.tiled = &ts;
        p.firstGid = ts.firstGid;
        std::string where = "tileset '" + ts.name + "'";
        if (!ts.hasImage) {
            p.refusal = where + " is a collection of images; only tilesets cut from one image fit";
        } else if (ts.tileWidth != tiled.tileWidth || ts.tileHeight != tiled.tileHeight) {
            p.refusal = where + " has " + Size(ts.tileWidth, ts.tileHeight) + " tiles, the map " +
                        Size(tiled.tileWidth, tiled.tileHeight);
        } else {
            CutTiles cut;
            p.offset = static_cast<int>(merged.tiles.size());
            CutTileset(files, ts, p.offset, cut);
            if (merged.tiles.size() + cut.tiles.size() > 65534)
                throw ConvertError{"the map's tilesets hold more than 65534 tiles"};
            p.count = static_cast<long long>(cut.tiles.size());
            for (MapTileData& tile : cut.tiles)
                merged.tiles.push_back(std::move(tile));
            firstFrameOf.insert(firstFrameOf.end(), cut.firstFrameOf.begin(),
                                cut.firstFrameOf.end());
        }
        placed.push_back(std::move(p));
    }
    // A tileset left out covers the gids up to the next tileset's first.
    for (PlacedTileset& p : placed) {
        if (p.offset >= 0)
            continue;
        long long next = 1LL << 32;
        for (const PlacedTileset& other : placed)
            if (other.firstGid > p.firstGid)
                next = std::min(next, other.firstGid);
        p.count = std::max<long long>(p.tiled->tileCount, next - p.firstGid);
    }
    return placed;
}

// The tileset a gid (flip bits removed) falls in: the one with the highest
// first gid not above it.
PlacedTileset* TilesetOf(std::vector<PlacedTileset>& placed, long long gid) {
    PlacedTileset* best = nullptr;
    for (PlacedTileset& p : placed)
        if (p.firstGid <= gid && (!best || p.firstGid > best->firstGid))
            best = &p;
    return best;
}

} // namespace

Result<MapData> ConvertTiledMap(TiledFiles& files, const TiledMap& tiled,
                                const TiledImportOptions& options,
                                std::vector<std::string>& warnings) {
    try {
        MapData map;
        if (tiled.orientation != "orthogonal")
            throw ConvertError{"the map is " + tiled.orientation +
                               "; only orthogonal maps can be imported"};
        if (tiled.infinite)
            throw ConvertError{"the map is infinite; turn that off in its properties"};
        if (tiled.tilesets.empty())
            throw ConvertError{"the map has no tileset"};
        // Empty cells get a blank tile of the map's tile size, made from
        // nothing, so that size is bounded here rather than by any picture.
        if (tiled.tileWidth <= 0 || tiled.tileHeight <= 0 || tiled.tileWidth > MaxTileSide ||
            tiled.tileHeight > MaxTileSide)
            throw ConvertError{"the map's tiles are " + Size(tiled.tileWidth, tiled.tileHeight) +
                               "; tiles of 1 to " + std::to_string(MaxTileSide) +
                               " pixels a side fit"};
        std::vector<int> firstFrameOf;
        std::vector<PlacedTileset> placed = MergeTilesets(files, tiled, map.tileset, firstFrameOf);
        TileVariants variants(map.tileset);
        int emptyTile = -1; // a transparent tile added for empty cells when needed

        map.music = TextProperty(tiled.properties, "music");
        map.script = TextProperty(tiled.properties, "script");
        map.centered = BoolProperty(tiled.properties, "center", "the map");
        ObjectState objects;
        int tileLayers = 0;
        for (const TiledLayer& layer : tiled.layers)
            tileLayers += layer.type == TiledLayer::Tiles;
        if (tileLayers == 0)
            throw ConvertError{"the map has no tile layer"};
        if (tileLayers > 255)
            throw ConvertError{"the map has " + std::to_string(tileLayers) +
                               " tile layers; at most 255 fit"};

        for (const TiledLayer& layer : tiled.layers) {
            if (layer.type == TiledLayer::Objects) {
                ConvertObjects(layer, static_cast<int>(map.layers.size()) - 1, options, map,
                               objects, warnings);
                continue;
            }
            if (layer.type != TiledLayer::Tiles) {
                warnings.push_back("layer '" + layer.name +
                                   "' is no tile or object layer; left out");
                continue;
            }
            if (layer.offsetX != 0 || layer.offsetY != 0)
                warnings.push_back("layer '" + layer.name + "' is drawn " +
                                   std::to_string(std::lround(layer.offsetX)) + "," +
                                   std::to_string(std::lround(layer.offsetY)) +
                                   " pixels away from its place; the offset is left out");
            MapLayerData out;
            out.name = layer.name;
            out.width = layer.width;
            out.height = layer.height;
            out.visible = layer.visible;
            out.cells.resize(layer.gids.size());
            TileLook look;
            look.opacity = layer.opacity;
            look.tint = layer.tint;
            for (size_t i = 0; i < layer.gids.size(); ++i) {
                uint32_t gid = layer.gids[i];
                auto where = [&] {
                    return "layer '" + layer.name + "' column " + std::to_string(i % layer.width) +
                           " row " + std::to_string(i / layer.width);
                };
                // The hexagonal turn means nothing on an orthogonal map.
                long long id = gid & ~FlipBits;
                if (id == 0) {
                    out.cells[i] = EmptyTile(map.tileset, emptyTile);
                    continue;
                }
                PlacedTileset* ts = TilesetOf(placed, id);
                long long local = ts ? id - ts->firstGid : -1;
                if (!ts || local >= ts->count)
                    throw ConvertError{where() + " holds tile " + std::to_string(id) +
                                       ", which is not in the tileset"};
                if (ts->offset < 0)
                    throw ConvertError{ts->refusal + " (" + where() + " shows one of its tiles)"};
                ts->used = true;
                look.flips = gid & (FlipHorizontal | FlipVertical | FlipDiagonal);
                if ((look.flips & FlipDiagonal) && map.tileset.tileWidth != map.tileset.tileHeight)
                    throw ConvertError{where() +
                                       " holds a tile turned by a quarter; that needs "
                                       "square tiles, the map's are " +
                                       Size(map.tileset.tileWidth, map.tileset.tileHeight)};
                int tile = ts->offset + static_cast<int>(local);
                int first = firstFrameOf[tile];
                out.cells[i] = variants.Get(first >= 0 ? first : tile, look);
            }
            map.layers.push_back(std::move(out));
        }
        for (const PlacedTileset& p : placed) {
            if (p.offset < 0)
                warnings.push_back(p.refusal + "; no cell shows its tiles, so it is left out");
            else if (p.used && (p.tiled->offsetX != 0 || p.tiled->offsetY != 0))
                warnings.push_back("tileset '" + p.tiled->name + "' draws its tiles " +
                                   std::to_string(p.tiled->offsetX) + "," +
                                   std::to_string(p.tiled->offsetY) +
                                   " pixels away from their cells; the offset is left out");
        }
        // A map whose layers hold no cell (layers of no width or height)
        // still needs a tile to be a map the engine reads.
        if (map.tileset.tiles.empty())
            EmptyTile(map.tileset, emptyTile);
        if (!objects.haveStart)
            warnings.push_back("no start point; the party starts at 0,0 on layer 0");
        return map;
    } catch (const ConvertError& e) {
        return Failure{e.what};
    }
}

} // namespace talvex::tiled
