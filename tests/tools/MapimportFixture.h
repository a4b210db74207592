#pragma once
// A tiny Tiled map made by the tests: two tile layers (one hidden, with an
// empty cell), an animated tile, a collision rectangle, an 'obstruct' tile,
// one object of each entity class, a start point and map properties; in
// JSON and TMX, with the tileset embedded or in a file of its own.
#include <nlohmann/json.hpp>
#include <string>

namespace talvex::test {

// A Tiled custom property.
nlohmann::json Prop(const std::string& name, const std::string& type, nlohmann::json value);
// Writes tiles.png (16 x 16: four 8 x 8 tiles) into `dir`.
void WriteTilesetImage(const std::string& dir);
nlohmann::json TiledJsonMap();
// The same map as TMX; `external` puts the tileset in tiles.tsx,
// `base64` stores the layers zlib-compressed.
std::string TiledXmlMap(bool external, bool base64);
std::string TiledXmlTileset();

} // namespace talvex::test
