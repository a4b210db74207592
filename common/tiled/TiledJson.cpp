// Reads Tiled's JSON maps (.tmj, .json) and tilesets (.tsj, .json); an
// external tileset may also be a TSX file.
#include "TiledData.h"
#include "TiledModel.h"
#include "common/TextNumbers.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace talvex::tiled {

using nlohmann::json;

namespace {

// Carries a refusal out of any depth of the helpers below. ReadJsonTileset and ReadTiledJson catch
// it and return it as a Failure.
struct JsonError {
    std::string what;
};

// A missing or null key gives the fallback; a value of another type throws.
int Int(const json& object, const char* key, int fallback = 0) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_number())
        throw JsonError{std::string("'") + key + "' is not a number"};
    // Reading as double accepts whole numbers written as 32.0 and holds any 32-bit integer
    // exactly. The range is checked before the cast, which is undefined for values that do not
    // fit; a fraction is cut off, so 1.9 gives 1.
    double value = it->get<double>();
    if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0)
        throw JsonError{std::string("'") + key + "' is out of range"};
    return static_cast<int>(value);
}

double Number(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return 0;
    if (!it->is_number())
        throw JsonError{std::string("'") + key + "' is not a number"};
    double value = it->get<double>();
    if (!std::isfinite(value))
        throw JsonError{std::string("'") + key + "' is not a finite number"};
    return value;
}

std::string Text(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::string();
    if (!it->is_string())
        throw JsonError{std::string("'") + key + "' is not text"};
    return it->get<std::string>();
}

bool Bool(const json& object, const char* key, bool fallback) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_boolean())
        throw JsonError{std::string("'") + key + "' is not true or false"};
    return it->get<bool>();
}

// Lets callers loop without asking whether the list is there. The shared empty list is static so
// that the returned reference stays valid; otherwise it points into `object`, which has to outlive
// it.
const json& Array(const json& object, const char* key) {
    static const json empty = json::array();
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return empty;
    if (!it->is_array())
        throw JsonError{std::string("'") + key + "' is not a list"};
    return *it;
}

// Gives a property's value as text, whatever its JSON type, for the typed reads in PropertyValues.
// Null, lists and objects become empty text.
std::string ValueText(const json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    // Tested before is_number, which is true for integers as well and would turn 5 into
    // "5.000000".
    if (value.is_number_integer())
        return std::to_string(value.get<long long>());
    if (value.is_number())
        return std::to_string(value.get<double>());
    return std::string();
}

// Tiled 1.2 and later write a list of {name, type, value}; older files an
// object of name: value with the types in a second object beside it.
TiledProperties Properties(const json& object, const char* key = "properties",
                           const char* typesKey = "propertytypes") {
    TiledProperties properties;
    auto it = object.find(key);
    if (it != object.end() && it->is_object()) {
        // The key is looked up with contains first, because [] on a const json must not be given a
        // missing key. The conditional makes a json value of its own, which the reference keeps
        // alive to the end of the block.
        const json& types = object.contains(typesKey) && object[typesKey].is_object()
                                ? object[typesKey]
                                : json::object();
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            TiledProperty property;
            property.type = Text(types, entry.key().c_str());
            if (property.type.empty())
                property.type = "string";
            property.value = ValueText(entry.value());
            properties[entry.key()] = property;
        }
        return properties;
    }
    // A missing list gives no properties, while a value that is neither list nor object throws in
    // Array. When a name occurs twice, the later entry wins.
    for (const json& p : Array(object, key)) {
        TiledProperty property;
        property.type = Text(p, "type");
        if (property.type.empty())
            property.type = "string";
        property.value = ValueText(p.contains("value") ? p["value"] : json());
        properties[Text(p, "name")] = property;
    }
    return properties;
}

TiledObject Object(const json& o) {
    TiledObject object;
    object.id = Int(o, "id");
    object.name = Text(o, "name");
    // Tiled's files hold an object's class under either key, so "type" is read when "class" is
    // missing or empty.
    object.kind = Text(o, "class");
    if (object.kind.empty())
        object.kind = Text(o, "type");
    object.x = Number(o, "x");
    object.y = Number(o, "y");
    object.width = Number(o, "width");
    object.height = Number(o, "height");
    object.point = Bool(o, "point", false);
    // The mere presence of a tile number marks a tile object, whose y ObjectConvert takes as its
    // bottom edge.
    object.tileObject = o.contains("gid");
    object.properties = Properties(o);
    // Polygons and polylines count by the box around their points.
    for (const char* key : {"polygon", "polyline"}) {
        const json& points = Array(o, key);
        if (points.empty())
            continue;
        // The limits start far outside so that the first point replaces them; an empty list has to
        // be skipped above, or they would end up in the object.
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const json& point : points) {
            double px = Number(point, "x"), py = Number(point, "y");
            x0 = std::min(x0, px), y0 = std::min(y0, py);
            x1 = std::max(x1, px), y1 = std::max(y1, py);
        }
        // Points are relative to the object's position, so the box's corner is added to it. An
        // object at 100,50 with points 0,0 and 20,-10 and 5,30 becomes a box at 100,40 of 20x40.
        object.x += x0;
        object.y += y0;
        object.width = x1 - x0;
        object.height = y1 - y0;
    }
    return object;
}

// Fills a tileset from an embedded or an external description. `file` is the file holding that
// JSON, since image paths are relative to it. The first tile number is left to the caller, because
// it belongs to the map.
void Tileset(const json& t, const std::string& file, TiledTileset& tileset) {
    tileset.file = file;
    tileset.name = Text(t, "name");
    std::string image = Text(t, "image");
    tileset.hasImage = !image.empty();
    if (tileset.hasImage)
        tileset.imagePath = ResolvePath(file, image);
    tileset.transparentColor = Text(t, "transparentcolor");
    // The '#' is optional in the file and taken off, so the colour is stored in one form.
    if (!tileset.transparentColor.empty() && tileset.transparentColor[0] == '#')
        tileset.transparentColor.erase(0, 1);
    tileset.tileWidth = Int(t, "tilewidth");
    tileset.tileHeight = Int(t, "tileheight");
    tileset.tileCount = Int(t, "tilecount");
    tileset.columns = Int(t, "columns");
    tileset.margin = Int(t, "margin");
    tileset.spacing = Int(t, "spacing");
    if (t.contains("tileoffset") && t["tileoffset"].is_object()) {
        tileset.offsetX = Int(t["tileoffset"], "x");
        tileset.offsetY = Int(t["tileoffset"], "y");
    }
    // Tiled 1.2 and later list the tiles; older files key them by id, with
    // their properties in "tileproperties".
    auto tiles = t.find("tiles");
    // Both layouts are first gathered as id and entry, so that one loop below builds the tiles.
    // The pointers lead into `t`, which must stay unchanged until that loop is done.
    std::vector<std::pair<int, const json*>> entries;
    if (tiles != t.end() && tiles->is_object()) {
        for (auto entry = tiles->begin(); entry != tiles->end(); ++entry) {
            long id = 0;
            // Ids are object keys here and so arrive as text; the upper limit makes the cast to
            // int fit.
            if (!ParseInt(entry.key(), 0, 2147483647, id) || !entry.value().is_object())
                throw JsonError{"'tiles' holds an entry '" + entry.key() + "' that is not a tile"};
            entries.emplace_back(static_cast<int>(id), &entry.value());
        }
    } else {
        for (const json& entry : Array(t, "tiles")) {
            if (!entry.is_object())
                throw JsonError{"'tiles' holds an entry that is not a tile"};
            entries.emplace_back(Int(entry, "id"), &entry);
        }
    }
    for (const auto& [id, entryPointer] : entries) {
        const json& entry = *entryPointer;
        TiledTile tile;
        tile.id = id;
        tile.properties = Properties(entry);
        // Frames are kept as the file has them, with times in milliseconds.
        for (const json& frame : Array(entry, "animation"))
            tile.animation.push_back(TiledFrame{Int(frame, "tileid"), Int(frame, "duration")});
        if (entry.contains("objectgroup"))
            for (const json& o : Array(entry["objectgroup"], "objects")) {
                // Collision shapes go through the same reader as map objects, so a polygon comes
                // out as the box around it. Points cover no area and are left out.
                TiledObject shape = Object(o);
                if (!shape.point)
                    tile.collision.push_back(
                        TiledRect{shape.x, shape.y, shape.width, shape.height});
            }
        tileset.tiles.push_back(std::move(tile));
    }
    auto old = t.find("tileproperties");
    if (old != t.end() && old->is_object()) {
        const json& types = t.contains("tilepropertytypes") && t["tilepropertytypes"].is_object()
                                ? t["tilepropertytypes"]
                                : json::object();
        for (auto entry = old->begin(); entry != old->end(); ++entry) {
            long id = 0;
            if (!ParseInt(entry.key(), 0, 2147483647, id))
                throw JsonError{"'tileproperties' holds an entry '" + entry.key() +
                                "' that is not a tile"};
            // Wraps the tile's old-style properties and types in an object shaped like a map or
            // layer, so that Properties can read them by its own rules.
            json holder{{"properties", entry.value()},
                        {"propertytypes",
                         types.contains(entry.key()) ? types[entry.key()] : json::object()}};
            TiledProperties properties = Properties(holder);
            // The tile may already be there from "tiles", with an animation for example; its
            // properties are then added to, and a property of the same name is replaced.
            auto same = std::find_if(tileset.tiles.begin(), tileset.tiles.end(),
                                     [&](const TiledTile& tile) { return tile.id == id; });
            if (same == tileset.tiles.end()) {
                // Adding a tile may move the vector's storage, so the iterator is taken anew from
                // the end.
                tileset.tiles.emplace_back();
                same = tileset.tiles.end() - 1;
                same->id = static_cast<int>(id);
            }
            for (auto& [name, property] : properties)
                same->properties[name] = property;
        }
    }
}

// The messages name no file; the caller puts the path in front where it has to be told.
json Parse(TiledFiles& files, const std::string& path) {
    std::string text;
    if (!ReadTextFile(files, path, text))
        throw JsonError{"cannot be read"};
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value. The
    // top level has to be an object, as the readers look up keys in it.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw JsonError{"is not a JSON document"};
    return document;
}

// Flattens the layer tree into map.layers, depth first, which keeps the file's order. A group
// gives no layer of its own; its look is combined into those inside it. The map's own list has
// depth 0, so 64 nested groups pass and one more is refused, which bounds the recursion.
void Layers(const json& list, const LayerLook& parent, const std::string& file, TiledMap& map,
            int depth = 0) {
    if (depth > MaxGroupDepth)
        throw JsonError{"group layers are nested more than " + std::to_string(MaxGroupDepth) +
                        " deep"};
    for (const json& l : list) {
        if (!l.is_object())
            throw JsonError{"a layer is not an object"};
        std::string type = Text(l, "type");
        LayerLook look;
        // Number gives 0 for a missing key, which would make a layer without an opacity invisible,
        // so that case is set to 1 here.
        double opacity = l.contains("opacity") ? Number(l, "opacity") : 1.0;
        if (!CombineLook(parent, Bool(l, "visible", true), opacity, Text(l, "tintcolor"),
                         Number(l, "offsetx"), Number(l, "offsety"), look))
            throw JsonError{"layer '" + Text(l, "name") + "' has a tint colour that is not one"};
        if (type == "group") {
            Layers(Array(l, "layers"), look, file, map, depth + 1);
            continue;
        }
        TiledLayer layer;
        layer.name = Text(l, "name");
        ApplyLook(look, layer);
        if (type == "tilelayer") {
            layer.type = TiledLayer::Tiles;
            // Chunks are refused by their presence, whatever the map's "infinite" flag says.
            if (l.contains("chunks"))
                throw JsonError{"layer '" + layer.name + "' is stored in chunks (an infinite map)"};
            layer.width = Int(l, "width");
            layer.height = Int(l, "height");
            // Has to come before the count is computed and cells are reserved, since width and
            // height are whatever the file claims. It also refuses negative sides, which the cast
            // to size_t would turn into huge numbers.
            if (Result<void> size = LayerSizeAllowed(layer.width, layer.height); !size)
                throw JsonError{"layer '" + layer.name + "' " + size.Error()};
            size_t expected = static_cast<size_t>(layer.width) * layer.height;
            // Missing data becomes null, which matches neither form below and ends in the "no cell
            // data" error.
            const json& data = l.contains("data") ? l["data"] : json();
            if (data.is_array()) {
                // Compared before reserving, so memory is taken only for cells that are really in
                // the file.
                if (data.size() != expected)
                    throw JsonError{"layer '" + layer.name + "' holds " +
                                    std::to_string(data.size()) + " cells, not " +
                                    std::to_string(expected)};
                layer.gids.reserve(expected);
                for (const json& cell : data) {
                    // Negative numbers and fractions are not unsigned and are refused. The full 32
                    // bits are allowed, since the top ones are flip bits.
                    if (!cell.is_number_unsigned() || cell.get<uint64_t>() > 0xFFFFFFFFull)
                        throw JsonError{"layer '" + layer.name +
                                        "' holds a cell that is not a "
                                        "tile number"};
                    layer.gids.push_back(static_cast<uint32_t>(cell.get<uint64_t>()));
                }
            } else if (data.is_string() && Text(l, "encoding") == "base64") {
                // A missing "compression" reads as empty text, which the decoder takes as plain
                // base64.
                Result<std::vector<uint32_t>> gids =
                    DecodeBase64Gids(data.get<std::string>(), Text(l, "compression"), expected);
                if (!gids)
                    throw JsonError{"layer '" + layer.name + "' " + gids.Error()};
                layer.gids = std::move(*gids);
            } else {
                throw JsonError{"layer '" + layer.name + "' has no cell data"};
            }
        } else if (type == "objectgroup") {
            layer.type = TiledLayer::Objects;
            for (const json& o : Array(l, "objects"))
                layer.objects.push_back(Object(o));
        }
        // A layer of another type is added too, with its name and look but without cells or
        // objects.
        map.layers.push_back(std::move(layer));
    }
}

} // namespace

Result<TiledTileset> ReadJsonTileset(TiledFiles& files, const std::string& path) {
    try {
        TiledTileset tileset;
        // The parsed document is a temporary that lives until Tileset returns, long enough for the
        // pointers Tileset keeps into it.
        Tileset(Parse(files, path), path, tileset);
        return tileset;
    } catch (const JsonError& e) {
        return Failure{e.what};
    } catch (const json::exception& e) {
        // The JSON library throws exceptions of its own for content it cannot give in the asked
        // form; they become a Failure like the reader's own.
        return Failure{std::string("unexpected content: ") + e.what()};
    }
}

// Reads the map's own fields, then its tilesets, then its layers. The first error ends the whole
// read, so a map is returned complete or not at all.
Result<TiledMap> ReadTiledJson(TiledFiles& files, const std::string& path) {
    try {
        TiledMap map;
        json document = Parse(files, path);
        map.file = path;
        map.orientation = Text(document, "orientation");
        map.infinite = Bool(document, "infinite", false);
        map.width = Int(document, "width");
        map.height = Int(document, "height");
        map.tileWidth = Int(document, "tilewidth");
        map.tileHeight = Int(document, "tileheight");
        map.properties = Properties(document);
        for (const json& t : Array(document, "tilesets")) {
            TiledTileset tileset;
            std::string source = Text(t, "source");
            if (!source.empty()) {
                // A tileset's path is relative to the map file, and the resolved path then serves
                // as the base for the tileset's own image.
                std::string tilesetPath = ResolvePath(path, source);
                Result<TiledTileset> external = ReadExternalTileset(files, tilesetPath);
                if (!external)
                    throw JsonError{"tileset " + tilesetPath + " " + external.Error()};
                tileset = std::move(*external);
            } else {
                Tileset(t, path, tileset);
            }
            // Taken from the map's entry for both kinds, and set after the tileset is filled,
            // because moving an external one in replaces the whole struct.
            tileset.firstGid = Int(t, "firstgid", 1);
            map.tilesets.push_back(std::move(tileset));
        }
        // The default look is the start of the chain: visible, full opacity, no offset.
        Layers(Array(document, "layers"), LayerLook(), path, map);
        return map;
    } catch (const JsonError& e) {
        return Failure{e.what};
    } catch (const json::exception& e) {
        return Failure{std::string("unexpected content: ") + e.what()};
    }
}

namespace {

// Case counts, so "town.TMX" does not match ".tmx" and ReadTiledMap goes by its content. The
// length is tested first, or the start position would wrap around for a text shorter than the
// ending.
bool EndsWith(const std::string& text, const char* ending) {
    size_t length = std::char_traits<char>::length(ending);
    return text.size() >= length && text.compare(text.size() - length, length, ending) == 0;
}

} // namespace

// Unlike ReadTiledMap this goes by the name alone: anything but ".tsx" is read as JSON.
Result<TiledTileset> ReadExternalTileset(TiledFiles& files, const std::string& path) {
    return EndsWith(path, ".tsx") ? ReadTsxTileset(files, path) : ReadJsonTileset(files, path);
}

Result<TiledMap> ReadTiledMap(TiledFiles& files, const std::string& path) {
    if (EndsWith(path, ".tmx"))
        return ReadTiledXml(files, path);
    if (EndsWith(path, ".tmj") || EndsWith(path, ".json"))
        return ReadTiledJson(files, path);
    // Any other name: XML starts with '<', JSON with '{'.
    std::string text;
    if (!ReadTextFile(files, path, text))
        return Failure{"cannot be read"};
    // The three bytes after the white space are the UTF-8 byte order mark, which may stand before
    // the first character. The text read here only serves this choice; the chosen reader opens the
    // file again.
    size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && text[first] == '<')
        return ReadTiledXml(files, path);
    // An empty or blank file also ends up here, and the JSON reader reports it as not being a JSON
    // document.
    return ReadTiledJson(files, path);
}

} // namespace talvex::tiled
