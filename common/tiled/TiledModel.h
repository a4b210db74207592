#pragma once
// A Tiled map as read from either of its file forms (JSON or TMX), holding
// only what the .rmp format can use. Group layers are flattened.
#include "TiledImport.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace talvex::tiled {

struct TiledProperty {
    std::string type; // "string", "bool", "int", ...
    std::string value;
};
using TiledProperties = std::map<std::string, TiledProperty>;

struct TiledRect {
    double x = 0, y = 0, width = 0, height = 0;
};

struct TiledFrame {
    int tileId = 0;
    int duration = 0; // milliseconds
};

struct TiledTile {
    int id = 0;
    TiledProperties properties;
    std::vector<TiledRect> collision;
    std::vector<TiledFrame> animation;
};

struct TiledTileset {
    std::string file; // where it was read from, for messages
    std::string name;
    int firstGid = 1;
    bool hasImage = false;
    std::string imagePath;        // resolved against the file that names it
    std::string transparentColor; // "rrggbb", or empty
    int tileWidth = 0, tileHeight = 0;
    int tileCount = 0, columns = 0, margin = 0, spacing = 0;
    int offsetX = 0, offsetY = 0; // where Tiled draws the tiles, against their cells
    std::vector<TiledTile> tiles;
};

struct TiledObject {
    int id = 0;
    std::string name;
    std::string kind; // the object's class (or type in older files)
    double x = 0, y = 0, width = 0, height = 0;
    bool point = false;
    bool tileObject = false; // placed with a gid: (x, y) is its bottom-left corner
    TiledProperties properties;
};

// A layer's tint: each channel of what the layer shows is multiplied by it.
struct TiledTint {
    uint8_t red = 255, green = 255, blue = 255, alpha = 255;
    bool operator<(const TiledTint& o) const {
        return std::tie(red, green, blue, alpha) < std::tie(o.red, o.green, o.blue, o.alpha);
    }
    bool Plain() const { return red == 255 && green == 255 && blue == 255 && alpha == 255; }
};

struct TiledLayer {
    enum Type { Tiles, Objects, Other };
    Type type = Other;
    std::string name;
    bool visible = true;
    // Opacity, tint and offset already combined with those of the groups
    // the layer sits in.
    double opacity = 1;
    TiledTint tint;
    double offsetX = 0, offsetY = 0;
    int width = 0, height = 0;
    std::vector<uint32_t> gids;
    std::vector<TiledObject> objects;
};

struct TiledMap {
    std::string file;
    std::string orientation;
    bool infinite = false;
    int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;
    std::vector<TiledLayer> layers;
};

// Reading, by the file's form; a failure says what and where. Every file
// goes through `files`.
Result<TiledMap> ReadTiledJson(TiledFiles& files, const std::string& path);
Result<TiledMap> ReadTiledXml(TiledFiles& files, const std::string& path);
Result<TiledMap> ReadTiledMap(TiledFiles& files, const std::string& path);
// An external tileset: TSX when the name ends in ".tsx", JSON otherwise.
Result<TiledTileset> ReadTsxTileset(TiledFiles& files, const std::string& path);
Result<TiledTileset> ReadJsonTileset(TiledFiles& files, const std::string& path);
Result<TiledTileset> ReadExternalTileset(TiledFiles& files, const std::string& path);

} // namespace talvex::tiled
