#pragma once
// Encodes .rmp maps with their tileset embedded: the header, the music and
// script names, the tile layers, the entities (exits, persons, triggers,
// doodads) and the tileset with every tile's animation and obstruction;
// after the tileset, only when the map has entrances, the extension block
// (MapExtension.h) that holds them.
#include "common/Color.h"
#include "common/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex {

struct MapTileData {
    std::vector<RGBA> pixels;         // tile width × tile height
    std::vector<uint8_t> obstruction; // the same size; non-zero blocks
    bool animated = false;
    int nextTile = 0;
    int delay = 0; // map updates
};

struct MapTilesetData {
    int tileWidth = 16;
    int tileHeight = 16;
    std::vector<MapTileData> tiles;
};

struct MapLayerData {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    std::vector<int> cells; // tile indices, row by row
};

struct MapEntityData {
    enum Kind { Exit = 0, Person = 1, Trigger = 2, Doodad = 3 };
    Kind kind = Trigger;
    int x = 0, y = 0, layer = 0;
    std::string destination;  // exit
    int fadeTime = 0;         // exit, milliseconds
    std::string entrance;     // exit: where the party enters; empty for the start
    std::string name;         // person
    std::string spriteset;    // person, doodad
    int movement = 0;         // person
    std::string function;     // trigger, doodad; person: run when talked to
    bool obstructive = false; // doodad
    int activation = 0;       // doodad; 1 = by touch
};

// A named place where the party may enter the map, facing `direction`.
struct MapEntranceData {
    std::string name;
    int x = 0, y = 0, layer = 0, direction = 4;
};

struct MapData {
    int startX = 0, startY = 0, startLayer = 0, startDirection = 0;
    std::vector<MapEntranceData> entrances;
    std::string music, script;
    bool centered = false; // a map smaller than the screen is drawn centred
    std::vector<MapLayerData> layers;
    std::vector<MapEntityData> entities;
    MapTilesetData tileset;
};

// Map options beyond the format's fields live in the header's unused
// bytes, marked by a tag so that no other map's bytes read as options: the
// four tag bytes at MapOptionsTagAt, then one byte of MapOption flags.
constexpr int MapOptionsTagAt = 19;
constexpr char MapOptionsTag[4] = {'T', 'V', 'X', '1'};
enum MapOption : uint8_t { MapOptionCentered = 1 };

// The file's bytes, or a failure saying what does not fit the format: more
// than 255 layers, more than 65535 entities, entrances or tiles, a value
// above 65535, a string longer than 65535 bytes, a cell outside the tileset,
// sizes that do not match, or an entrance on a layer the map lacks.
Result<std::vector<uint8_t>> EncodeMap(const MapData& map);

} // namespace talvex
