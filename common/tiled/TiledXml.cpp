// Reads Tiled's XML maps (.tmx) and tilesets (.tsx) with pugixml.
#include "TiledData.h"
#include "TiledModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

namespace talvex::tiled {

namespace {

// Turns the XML of a map or a tileset into TiledMap and TiledTileset values. Both readers at the
// end take the same path: Load parses the file into a document the reader owns, then Tileset and
// Layers walk its nodes and copy what they need into the result. Helpers report bad input by
// throwing XmlError, and the readers catch it and hand its text back as a Failure. Nodes are only
// handles into the document, so it has to outlive the walk.
struct XmlError {
    std::string what;
};

// Parses through double, so a fractional value is accepted and cut toward zero: "16.9" gives 16.
// An absent attribute gives the fallback, while one that is present but malformed or outside the
// int range throws.
int Int(const pugi::xml_node& node, const char* name, int fallback = 0) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    std::string text = attribute.value();
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod leaves end at the terminator for an empty string too, so emptiness needs its own
    // test. The range test must come before the cast below, as converting an out-of-range double
    // to int is undefined.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < -2147483648.0 ||
        value > 2147483647.0)
        throw XmlError{std::string("'") + name + "' of <" + node.name() + "> is not a number"};
    return static_cast<int>(value);
}

// An absent attribute reads as 0, so a caller with another default has to test for the attribute
// first, as Layers does for opacity.
double Number(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return 0;
    std::string text = attribute.value();
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value))
        throw XmlError{std::string("'") + name + "' of <" + node.name() + "> is not a number"};
    return value;
}

TiledProperties Properties(const pugi::xml_node& node) {
    TiledProperties properties;
    for (pugi::xml_node p : node.child("properties").children("property")) {
        TiledProperty property;
        property.type = p.attribute("type") ? p.attribute("type").value() : "string";
        // A property without a value attribute keeps its value as the element's text, which is how
        // Tiled stores strings of several lines. If a name occurs twice, the later one wins.
        property.value = p.attribute("value") ? p.attribute("value").value() : p.text().get();
        properties[p.attribute("name").value()] = property;
    }
    return properties;
}

TiledObject Object(const pugi::xml_node& o) {
    TiledObject object;
    object.id = Int(o, "id");
    object.name = o.attribute("name").value();
    object.kind = o.attribute("class").value();
    if (object.kind.empty())
        object.kind = o.attribute("type").value();
    object.x = Number(o, "x");
    object.y = Number(o, "y");
    object.width = Number(o, "width");
    object.height = Number(o, "height");
    object.point = static_cast<bool>(o.child("point"));
    object.tileObject = static_cast<bool>(o.attribute("gid"));
    object.properties = Properties(o);
    // Polygons and polylines count by the box around their points.
    for (const char* kind : {"polygon", "polyline"}) {
        pugi::xml_node shape = o.child(kind);
        if (!shape)
            continue;
        // The box starts inside out, so the first point sets all four sides. Points are relative
        // to the object: at (10, 20), "0,0 32,0 16,-8" gives x 0 to 32 and y -8 to 0, so the
        // object becomes x 10, y 12, width 32, height 8.
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        std::string points = shape.attribute("points").value();
        const char* p = points.c_str();
        char* end = nullptr;
        while (*p) {
            double px = std::strtod(p, &end);
            if (end == p || *end != ',')
                throw XmlError{std::string("the points of a <") + kind + "> are not x,y pairs"};
            double py = std::strtod(end + 1, &end);
            x0 = std::min(x0, px), y0 = std::min(y0, py);
            x1 = std::max(x1, px), y1 = std::max(y1, py);
            p = end;
            // Without this skip, a trailing space would start another pair and be refused.
            while (*p == ' ')
                ++p;
        }
        // Still inside out when the list held no points; the object then keeps its own position
        // and size.
        if (x0 <= x1) {
            object.x += x0;
            object.y += y0;
            object.width = x1 - x0;
            object.height = y1 - y0;
        }
    }
    return object;
}

void Tileset(const pugi::xml_node& t, const std::string& file, TiledTileset& tileset) {
    tileset.file = file;
    tileset.name = t.attribute("name").value();
    pugi::xml_node image = t.child("image");
    tileset.hasImage = image && image.attribute("source");
    if (tileset.hasImage)
        tileset.imagePath = ResolvePath(file, image.attribute("source").value());
    tileset.transparentColor = image.attribute("trans").value();
    // The model holds the colour without its hash: "#ff00ff" becomes "ff00ff".
    if (!tileset.transparentColor.empty() && tileset.transparentColor[0] == '#')
        tileset.transparentColor.erase(0, 1);
    tileset.tileWidth = Int(t, "tilewidth");
    tileset.tileHeight = Int(t, "tileheight");
    tileset.tileCount = Int(t, "tilecount");
    tileset.columns = Int(t, "columns");
    tileset.margin = Int(t, "margin");
    tileset.spacing = Int(t, "spacing");
    // Without a tileoffset element the child is a null node, whose attributes all read as absent,
    // so both offsets become 0.
    tileset.offsetX = Int(t.child("tileoffset"), "x");
    tileset.offsetY = Int(t.child("tileoffset"), "y");
    for (pugi::xml_node entry : t.children("tile")) {
        TiledTile tile;
        tile.id = Int(entry, "id");
        tile.properties = Properties(entry);
        for (pugi::xml_node frame : entry.child("animation").children("frame"))
            tile.animation.push_back(TiledFrame{Int(frame, "tileid"), Int(frame, "duration")});
        for (pugi::xml_node o : entry.child("objectgroup").children("object")) {
            TiledObject shape = Object(o);
            // A point has no area to collide with, so it is dropped; other shapes count by their
            // box.
            if (!shape.point)
                tile.collision.push_back(TiledRect{shape.x, shape.y, shape.width, shape.height});
        }
        tileset.tiles.push_back(std::move(tile));
    }
}

// The returned node belongs to `document`, which is why the caller supplies it. The text may go
// when this returns, since load_buffer parses a copy of its own.
pugi::xml_node Load(TiledFiles& files, pugi::xml_document& document, const std::string& path,
                    const char* root) {
    std::string text;
    if (!ReadTextFile(files, path, text))
        throw XmlError{"cannot be read"};
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result)
        throw XmlError{std::string("is not readable XML: ") + result.description()};
    pugi::xml_node node = document.child(root);
    if (!node)
        throw XmlError{std::string("has no <") + root + "> element"};
    return node;
}

void LayerData(const pugi::xml_node& l, TiledLayer& layer) {
    if (Result<void> size = LayerSizeAllowed(layer.width, layer.height); !size)
        throw XmlError{"layer '" + layer.name + "' " + size.Error()};
    // Widening the first factor makes the whole product size_t, so it isn't computed in int.
    size_t expected = static_cast<size_t>(layer.width) * layer.height;
    pugi::xml_node data = l.child("data");
    if (!data)
        throw XmlError{"layer '" + layer.name + "' has no cell data"};
    // Chunks nest their cells one level deeper, where neither the text of data nor the tile loop
    // below would find them.
    if (data.child("chunk"))
        throw XmlError{"layer '" + layer.name + "' is stored in chunks (an infinite map)"};
    std::string encoding = data.attribute("encoding").value();
    bool ok = true;
    std::string why;
    if (encoding == "csv" || encoding == "base64") {
        Result<std::vector<uint32_t>> gids =
            encoding == "csv" ? DecodeCsvGids(data.text().get(), expected)
                              : DecodeBase64Gids(data.text().get(),
                                                 data.attribute("compression").value(), expected);
        ok = static_cast<bool>(gids);
        why = gids.Error();
        if (gids)
            layer.gids = std::move(*gids);
    } else if (encoding.empty()) {
        for (pugi::xml_node tile : data.children("tile")) {
            // Stops at the first surplus cell, so the vector never outgrows the layer: for 2 x 2,
            // the fifth tile ends the loop.
            if (layer.gids.size() == expected) {
                ok = false;
                why = "holds more than " + std::to_string(expected) + " cells";
                break;
            }
            // Read unsigned because Tiled keeps flip flags in the top bits, so a gid can exceed
            // the int range. A tile without a gid is an empty cell, 0, and must still be pushed to
            // keep later cells in place.
            layer.gids.push_back(tile.attribute("gid").as_uint());
        }
        if (ok && layer.gids.size() != expected) {
            ok = false;
            why = "holds " + std::to_string(layer.gids.size()) + " cells, not " +
                  std::to_string(expected);
        }
    } else {
        ok = false;
        why = "is stored as " + encoding;
    }
    if (!ok)
        throw XmlError{"layer '" + layer.name + "' " + why};
}

// Walks depth first, so layers inside groups land in map.layers in document order. `look` is the
// combined look of the enclosing groups. The top level is depth 0, and the limit bounds the
// recursion on deeply nested input.
void Layers(const pugi::xml_node& parent, const LayerLook& look, TiledMap& map, int depth = 0) {
    if (depth > MaxGroupDepth)
        throw XmlError{"group layers are nested more than " + std::to_string(MaxGroupDepth) +
                       " deep"};
    for (pugi::xml_node l : parent.children()) {
        std::string type = l.name();
        if (type != "layer" && type != "objectgroup" && type != "group" && type != "imagelayer")
            continue;
        LayerLook inner;
        // Number would give 0 for a missing opacity and make the layer invisible, so the default
        // of 1 is supplied here.
        double opacity = l.attribute("opacity") ? Number(l, "opacity") : 1.0;
        if (!CombineLook(look, l.attribute("visible").as_int(1) != 0, opacity,
                         l.attribute("tintcolor").value(), Number(l, "offsetx"),
                         Number(l, "offsety"), inner))
            throw XmlError{std::string("layer '") + l.attribute("name").value() +
                           "' has a tint colour that is not one"};
        // A group adds no layer of its own; it lives on only in the look passed to its children.
        if (type == "group") {
            Layers(l, inner, map, depth + 1);
            continue;
        }
        // An image layer matches neither branch below and is still added, with type Other and no
        // contents.
        TiledLayer layer;
        layer.name = l.attribute("name").value();
        ApplyLook(inner, layer);
        if (type == "layer") {
            layer.type = TiledLayer::Tiles;
            layer.width = Int(l, "width");
            layer.height = Int(l, "height");
            LayerData(l, layer);
        } else if (type == "objectgroup") {
            layer.type = TiledLayer::Objects;
            for (pugi::xml_node o : l.children("object"))
                layer.objects.push_back(Object(o));
        }
        map.layers.push_back(std::move(layer));
    }
}

} // namespace

Result<TiledTileset> ReadTsxTileset(TiledFiles& files, const std::string& path) {
    try {
        pugi::xml_document document;
        TiledTileset tileset;
        Tileset(Load(files, document, path, "tileset"), path, tileset);
        return tileset;
    } catch (const XmlError& e) {
        return Failure{e.what};
    }
}

Result<TiledMap> ReadTiledXml(TiledFiles& files, const std::string& path) {
    try {
        pugi::xml_document document;
        TiledMap map;
        pugi::xml_node root = Load(files, document, path, "map");
        map.file = path;
        map.orientation = root.attribute("orientation").value();
        map.infinite = root.attribute("infinite").as_int(0) != 0;
        map.width = Int(root, "width");
        map.height = Int(root, "height");
        map.tileWidth = Int(root, "tilewidth");
        map.tileHeight = Int(root, "tileheight");
        map.properties = Properties(root);
        for (pugi::xml_node t : root.children("tileset")) {
            TiledTileset tileset;
            std::string source = t.attribute("source").value();
            if (!source.empty()) {
                std::string tilesetPath = ResolvePath(path, source);
                Result<TiledTileset> external = ReadExternalTileset(files, tilesetPath);
                if (!external)
                    throw XmlError{"tileset " + tilesetPath + " " + external.Error()};
                tileset = std::move(*external);
            } else {
                // An embedded tileset gets the map's path, so its image resolves against the map;
                // an external one resolves against its own file.
                Tileset(t, path, tileset);
            }
            // Set after either branch, since the move above replaces the whole struct. The first
            // gid belongs to the map's reference, not to the tileset file: with firstgid 257, gid
            // 257 is that tileset's tile 0.
            tileset.firstGid = Int(t, "firstgid", 1);
            map.tilesets.push_back(std::move(tileset));
        }
        Layers(root, LayerLook(), map);
        return map;
    } catch (const XmlError& e) {
        return Failure{e.what};
    }
}

} // namespace talvex::tiled
