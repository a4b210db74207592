#include "MapConvert.h"

#include "common/FileHandle.h"
#include "common/Surface.h"
#include "common/TextNumbers.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr uint32_t FlipBits = 0xF0000000u; // horizontal, vertical, diagonal, hexagonal turn

const char* const DirectionNames[8] = {"north", "northeast", "east", "southeast",
                                       "south", "southwest", "west", "northwest"};

struct ConvertError {
    std::string what;
};

const TiledProperty* Find(const TiledProperties& properties, const std::string& name) {
    auto it = properties.find(name);
    return it == properties.end() ? nullptr : &it->second;
}

std::string TextProperty(const TiledProperties& properties, const std::string& name) {
    const TiledProperty* p = Find(properties, name);
    return p ? p->value : std::string();
}

bool BoolProperty(const TiledProperties& properties, const std::string& name,
                  const std::string& where) {
    const TiledProperty* p = Find(properties, name);
    if (!p)
        return false;
    if (p->value == "true" || p->value == "1")
        return true;
    if (p->value == "false" || p->value == "0" || p->value.empty())
        return false;
    throw ConvertError{where + ": property '" + name + "' is not true or false"};
}

// A number, or one of `names` standing for its index.
int NumberProperty(const TiledProperties& properties, const std::string& name, long max,
                   const std::vector<std::string>& names, int fallback, const std::string& where) {
    const TiledProperty* p = Find(properties, name);
    if (!p || p->value.empty())
        return fallback;
    long value = 0;
    if (ParseInt(p->value, 0, max, value))
        return static_cast<int>(value);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == p->value)
            return static_cast<int>(i);
    std::string allowed = "a number from 0 to " + std::to_string(max);
    for (const std::string& n : names)
        allowed += n.empty() ? "" : ", " + n;
    throw ConvertError{where + ": property '" + name + "' is '" + p->value + "', not " + allowed};
}

std::string ObjectWhere(const TiledLayer& layer, const TiledObject& object) {
    std::string where = "object " + std::to_string(object.id);
    if (!object.name.empty())
        where += " '" + object.name + "'";
    return where + " in layer '" + layer.name + "'";
}

// The cut of the tileset image into tiles, with animation and obstruction.
void BuildTileset(TiledFiles& files, const TiledMap& tiled, const TiledTileset& ts,
                  MapTilesetData& out, std::vector<int>& firstFrameOf) {
    std::string where = "tileset '" + ts.name + "'";
    if (!ts.hasImage)
        throw ConvertError{where + " is a collection of images; only a tileset cut from one "
                                   "image fits"};
    if (ts.tileWidth != tiled.tileWidth || ts.tileHeight != tiled.tileHeight)
        throw ConvertError{where + " has " + std::to_string(ts.tileWidth) + "x" +
                           std::to_string(ts.tileHeight) + " tiles, the map " +
                           std::to_string(tiled.tileWidth) + "x" +
                           std::to_string(tiled.tileHeight)};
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
    file.reset();
    unsigned keyRed = 0, keyGreen = 0, keyBlue = 0;
    bool keyed = !ts.transparentColor.empty() &&
                 ParseHexColor(ts.transparentColor, keyRed, keyGreen, keyBlue);

    long long stepX = ts.tileWidth + ts.spacing, stepY = ts.tileHeight + ts.spacing;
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
    out.tileWidth = ts.tileWidth;
    out.tileHeight = ts.tileHeight;
    out.tiles.assign(static_cast<size_t>(count), MapTileData());
    for (long long i = 0; i < count; ++i) {
        long long left = ts.margin + (i % columns) * stepX, top = ts.margin + (i / columns) * stepY;
        if (left + ts.tileWidth > image.Width() || top + ts.tileHeight > image.Height())
            throw ConvertError{where + ": tile " + std::to_string(i) + " lies outside image " +
                               ts.imagePath};
        MapTileData& tile = out.tiles[i];
        tile.pixels.resize(area);
        tile.obstruction.assign(area, 0);
        for (int y = 0; y < ts.tileHeight; ++y)
            for (int x = 0; x < ts.tileWidth; ++x) {
                RGBA pixel = image.At(static_cast<int>(left + x), static_cast<int>(top + y));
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
        MapTileData& tile = out.tiles[t.id];
        if (BoolProperty(t.properties, "obstruct", tileWhere))
            tile.obstruction.assign(area, 1);
        for (const TiledRect& r : t.collision) {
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
    firstFrameOf.assign(static_cast<size_t>(count), -1);
    std::vector<int> chainOwner(static_cast<size_t>(count), -1);
    for (const TiledTile& t : ts.tiles) {
        if (t.animation.empty())
            continue;
        std::string tileWhere = where + " tile " + std::to_string(t.id);
        for (size_t f = 0; f < t.animation.size(); ++f) {
            const TiledFrame& frame = t.animation[f];
            const TiledFrame& next = t.animation[(f + 1) % t.animation.size()];
            if (frame.tileId < 0 || frame.tileId >= count || next.tileId < 0 ||
                next.tileId >= count)
                throw ConvertError{tileWhere + ": animation frame " + std::to_string(f) +
                                   " shows a tile not in the tileset"};
            MapTileData& tile = out.tiles[frame.tileId];
            int delay = MillisecondsToUpdates(frame.duration);
            if (chainOwner[frame.tileId] >= 0 &&
                (tile.nextTile != next.tileId || tile.delay != delay))
                throw ConvertError{tileWhere + ": animation frame " + std::to_string(f) +
                                   " (tile " + std::to_string(frame.tileId) +
                                   ") does not form a chain with the animation of tile " +
                                   std::to_string(chainOwner[frame.tileId]) +
                                   ": a tile can be followed by only one tile"};
            chainOwner[frame.tileId] = t.id;
            tile.animated = true;
            tile.nextTile = next.tileId;
            tile.delay = delay;
        }
        // Cells of an animated tile start with its first frame, as Tiled shows them.
        firstFrameOf[t.id] = t.animation[0].tileId;
    }
}

int EntityPosition(double value, const std::string& where, const char* axis) {
    long long rounded = std::llround(value);
    if (rounded < 0 || rounded > 65535)
        throw ConvertError{where + " lies at " + axis + " " + std::to_string(rounded) +
                           ", outside 0 to 65535"};
    return static_cast<int>(rounded);
}

void Objects(const TiledLayer& layer, int tileLayer, MapData& map, bool& haveStart,
             std::string& startWhere, std::vector<std::string>& warnings) {
    for (const TiledObject& object : layer.objects) {
        std::string where = ObjectWhere(layer, object);
        std::string kind = object.kind;
        bool known = kind == "exit" || kind == "person" || kind == "trigger" || kind == "doodad" ||
                     kind == "start";
        if (!known) {
            warnings.push_back(where + " of class '" + kind + "' left out");
            continue;
        }
        if (tileLayer < 0)
            throw ConvertError{where + ": layer '" + layer.name + "' has no tile layer below it"};
        // Points stand where they are; shapes at their centre.
        double x = object.x, y = object.y;
        if (!object.point) {
            x += object.width / 2;
            y += object.tileObject ? -object.height / 2 : object.height / 2;
        }
        int px = EntityPosition(x, where, "x");
        int py = EntityPosition(y, where, "y");
        const TiledProperties& p = object.properties;
        if (kind == "start") {
            if (haveStart)
                throw ConvertError{where + " is a second start point (the first is " + startWhere +
                                   ")"};
            haveStart = true;
            startWhere = where;
            map.startX = px;
            map.startY = py;
            map.startLayer = tileLayer;
            map.startDirection = NumberProperty(
                p, "direction", 7, std::vector<std::string>(DirectionNames, DirectionNames + 8), 4,
                where);
            continue;
        }
        MapEntityData e;
        e.x = px;
        e.y = py;
        e.layer = tileLayer;
        auto require = [&](const std::string& name) {
            std::string value = TextProperty(p, name);
            if (value.empty())
                throw ConvertError{where + ": " + (kind == "exit" ? "an " : "a ") + kind +
                                   " needs the property '" + name + "'"};
            return value;
        };
        if (kind == "exit") {
            e.kind = MapEntityData::Exit;
            e.destination = require("destination");
            e.fadeTime = NumberProperty(p, "fade", 65535, {}, 0, where);
        } else if (kind == "person") {
            e.kind = MapEntityData::Person;
            e.name = TextProperty(p, "name");
            if (e.name.empty())
                e.name = object.name;
            if (e.name.empty())
                throw ConvertError{where + ": a person needs a name"};
            e.spriteset = require("spriteset");
            e.movement =
                NumberProperty(p, "movement", 255, {"none", "random", "repeated"}, 0, where);
            e.function = TextProperty(p, "talk");
        } else if (kind == "trigger") {
            e.kind = MapEntityData::Trigger;
            e.function = require("function");
        } else {
            e.kind = MapEntityData::Doodad;
            e.spriteset = require("spriteset");
            e.function = TextProperty(p, "function");
            e.obstructive = BoolProperty(p, "obstructive", where);
            e.activation = NumberProperty(p, "activation", 255, {"talk", "touch"}, 0, where);
        }
        map.entities.push_back(std::move(e));
    }
}

} // namespace

bool ConvertTiledMap(TiledFiles& files, const TiledMap& tiled, const TiledImportOptions& options,
                     MapData& map, std::vector<std::string>& warnings, std::string& error) {
    (void)options;
    try {
        if (tiled.orientation != "orthogonal")
            throw ConvertError{"the map is " + tiled.orientation +
                               "; only orthogonal maps can be imported"};
        if (tiled.infinite)
            throw ConvertError{"the map is infinite; turn that off in its properties"};
        if (tiled.tilesets.size() != 1)
            throw ConvertError{"the map uses " + std::to_string(tiled.tilesets.size()) +
                               " tilesets; exactly one fits the map format"};
        const TiledTileset& ts = tiled.tilesets[0];
        std::vector<int> firstFrameOf;
        BuildTileset(files, tiled, ts, map.tileset, firstFrameOf);
        const int tileCount = static_cast<int>(map.tileset.tiles.size());
        int emptyTile = -1; // a transparent tile added for empty cells when needed

        map.music = TextProperty(tiled.properties, "music");
        map.script = TextProperty(tiled.properties, "script");
        bool haveStart = false;
        std::string startWhere;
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
                Objects(layer, static_cast<int>(map.layers.size()) - 1, map, haveStart, startWhere,
                        warnings);
                continue;
            }
            if (layer.type != TiledLayer::Tiles) {
                warnings.push_back("layer '" + layer.name +
                                   "' is no tile or object layer; left out");
                continue;
            }
            MapLayerData out;
            out.name = layer.name;
            out.width = layer.width;
            out.height = layer.height;
            out.visible = layer.visible;
            out.cells.resize(layer.gids.size());
            for (size_t i = 0; i < layer.gids.size(); ++i) {
                uint32_t gid = layer.gids[i];
                std::string where = "layer '" + layer.name + "' column " +
                                    std::to_string(i % layer.width) + " row " +
                                    std::to_string(i / layer.width);
                if (gid & FlipBits)
                    throw ConvertError{where + " holds a flipped or turned tile; the format "
                                               "has no flipping"};
                if (gid == 0) {
                    if (emptyTile < 0) {
                        emptyTile = tileCount;
                        MapTileData blank;
                        size_t area =
                            static_cast<size_t>(map.tileset.tileWidth) * map.tileset.tileHeight;
                        blank.pixels.assign(area, RGBA{0, 0, 0, 0});
                        blank.obstruction.assign(area, 0);
                        map.tileset.tiles.push_back(std::move(blank));
                    }
                    out.cells[i] = emptyTile;
                    continue;
                }
                long long id = static_cast<long long>(gid) - ts.firstGid;
                if (id < 0 || id >= tileCount)
                    throw ConvertError{where + " holds tile " + std::to_string(gid) +
                                       ", which is not in the tileset"};
                int first = firstFrameOf[id];
                out.cells[i] = first >= 0 ? first : static_cast<int>(id);
            }
            map.layers.push_back(std::move(out));
        }
        if (!haveStart)
            warnings.push_back("no start point; the party starts at 0,0 on layer 0");
        return true;
    } catch (const ConvertError& e) {
        error = e.what;
        return false;
    }
}
