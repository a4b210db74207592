/*
 * Builds one 4 x 3 tile map in each of Tiled's two formats, so that tests can feed equivalent
 * input to the importer. Both formats take their layer cells from the same two arrays, while
 * tileset, objects and properties are spelled out once as JSON and once as XML, so a change to one
 * needs the same change in the other. The builders only return values. The caller saves them, and
 * calls WriteTilesetImage for the folder in which the tileset's image name will be looked up.
 */
#include "MapimportFixture.h"

#include "Fixtures.h"
#include "ToolRunner.h"

#include <zlib.h>

namespace talvex::test {

using nlohmann::json;

namespace {

// Cells run row by row, four to a row. The numbers are global tile ids: with firstgid 1, cell
// value 4 means the tile with id 3, and 0 means an empty cell.
const int Ground[12] = {1, 2, 3, 4, 4, 3, 2, 1, 1, 1, 1, 1};
// Value 2 at index 1 lands in column 1, row 0 and selects the animated tile (id 1). Value 3 at
// index 11 lands in column 3, row 2 and selects the obstruct tile (id 2).
const int Top[12] = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};

// Breaks the line after each full row but keeps the comma before the break, since the cells form
// one continuous list. Ground gives "1,2,3,4,", "4,3,2,1," and "1,1,1,1", with no comma after the
// last cell.
std::string Csv(const int* cells) {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += std::to_string(cells[i]) + (i < 11 ? (i % 4 == 3 ? ",\n" : ",") : "");
    return text;
}

std::string ZlibBase64(const int* cells) {
    unsigned char raw[48];
    // Tiled's binary layer data holds each cell as a 32-bit little-endian number, so 3 becomes the
    // bytes 3, 0, 0, 0. Shifting byte by byte gives that order on any host.
    for (int i = 0; i < 12; ++i)
        for (int b = 0; b < 4; ++b)
            raw[4 * i + b] = static_cast<unsigned char>(cells[i] >> (8 * b));
    unsigned char packed[128];
    // Goes in as the room in the buffer and comes back as the compressed length, which the loop
    // below depends on. 128 bytes are enough for 48 bytes of input even if they do not shrink.
    uLongf size = sizeof packed;
    compress(packed, &size, raw, sizeof raw);
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (uLongf i = 0; i < size; i += 3) {
        // Three bytes become four digits of six bits. At the end, absent bytes count as zero bits
        // and their digits become '='; a lone last byte 0x78 gives "eA==".
        unsigned v = packed[i] << 16;
        if (i + 1 < size)
            v |= packed[i + 1] << 8;
        if (i + 2 < size)
            v |= packed[i + 2];
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < size ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < size ? digits[v & 63] : '=';
    }
    return out;
}

// Has no firstgid, because that number belongs to the map's reference and not to the tileset;
// TiledJsonMap adds it. The four tiles cover different cases: a collision polygon, an animation,
// an obstruct property and a rectangle over the lower half.
json TilesetJson() {
    return json{
        {"name", "town"},
        {"image", "tiles.png"},
        {"imagewidth", 16},
        {"imageheight", 16},
        {"tilewidth", 8},
        {"tileheight", 8},
        {"tilecount", 4},
        {"columns", 2},
        {"margin", 0},
        {"spacing", 0},
        {"transparentcolor", "#ff00ff"},
        {"tiles",
         json::array(
             {json{
                  {"id", 0},
                  {"objectgroup",
                   json{{"objects", json::array({json{
                                        {"id", 1},
                                        {"x", 1},
                                        {"y", 1},
                                        {"polygon", json::array({json{{"x", 0}, {"y", 0}},
                                                                 json{{"x", 2}, {"y", 0}},
                                                                 json{{"x", 2}, {"y", 2}}})}}})}}}},
              json{{"id", 1},
                   {"animation", json::array({json{{"tileid", 1}, {"duration", 100}},
                                              json{{"tileid", 2}, {"duration", 200}}})}},
              json{{"id", 2}, {"properties", json::array({Prop("obstruct", "bool", true)})}},
              json{{"id", 3},
                   {"objectgroup",
                    json{{"type", "objectgroup"},
                         {"objects",
                          json::array({json{
                              {"id", 1}, {"x", 0}, {"y", 4}, {"width", 8}, {"height", 4}}})}}}}})}};
}

} // namespace

json Prop(const std::string& name, const std::string& type, json value) {
    return json{{"name", name}, {"type", type}, {"value", value}};
}

// Red tells the tiles apart, and green and blue give the column and row within a tile, so a
// swapped or shifted tile shows in the pixels.
void WriteTilesetImage(const std::string& dir) {
    Picture image(16, 16);
    for (int t = 0; t < 4; ++t)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.At((t % 2) * 8 + x, (t / 2) * 8 + y) =
                    RGBA{static_cast<uint8_t>(t * 60), static_cast<uint8_t>(x * 30),
                         static_cast<uint8_t>(y * 30), 255};
    // Must follow the loops, which would overwrite it. Red reaches only 180 in them, so no other
    // pixel matches the tileset's transparent colour.
    image.At(8 + 7, 8 + 7) = RGBA{255, 0, 255, 255}; // keyed away in tile 3
    SavePng(dir + "/tiles.png", image);
}

// Tests edit the result by position: tilesets[0], layers[1] as the object layer and its objects[0]
// as the exit. Keep that order, and keep ids above 6 free for objects they append.
json TiledJsonMap() {
    json tileset = TilesetJson();
    tileset["firstgid"] = 1;
    auto object = [](int id, const std::string& name, const std::string& kind, double x, double y,
                     double w, double h, json properties, bool point = false) {
        json o{{"id", id}, {"name", name}, {"type", kind}, {"x", x},
               {"y", y},   {"width", w},   {"height", h},  {"properties", properties}};
        // The key is left out for rectangles instead of being written as false.
        if (point)
            o["point"] = true;
        return o;
    };
    // Positions are in pixels on a map of 32 x 24. The last object's class, "note", matches no
    // entity, and importing it adds one warning that a test counts.
    json objects = json::array(
        {object(1, "", "exit", 8, 0, 8, 8,
                json::array({Prop("destination", "string", "cave.rmp"), Prop("fade", "int", 500)})),
         object(
             2, "Bob", "person", 20, 20, 0, 0,
             json::array({Prop("spriteset", "file", "bob.rss"),
                          Prop("movement", "string", "random"), Prop("talk", "string", "TalkBob")}),
             true),
         object(3, "", "trigger", 0, 16, 8, 8, json::array({Prop("function", "string", "OnStep")})),
         object(4, "box", "doodad", 24, 8, 8, 8,
                json::array(
                    {Prop("spriteset", "file", "box.rss"), Prop("function", "string", "OpenBox"),
                     Prop("obstructive", "bool", true), Prop("activation", "string", "touch")})),
         object(5, "", "start", 4, 12, 0, 0, json::array({Prop("direction", "string", "east")}),
                true),
         object(6, "", "note", 1, 1, 0, 0, json::array(), true)});
    return json{
        {"type", "map"},
        {"orientation", "orthogonal"},
        {"infinite", false},
        {"width", 4},
        {"height", 3},
        {"tilewidth", 8},
        {"tileheight", 8},
        {"properties",
         json::array({Prop("music", "file", "theme.ogg"), Prop("script", "file", "town.js")})},
        {"tilesets", json::array({tileset})},
        {"layers",
         json::array(
             {json{{"type", "tilelayer"},
                   {"name", "ground"},
                   {"width", 4},
                   {"height", 3},
                   {"visible", true},
                   {"data", std::vector<int>(Ground, Ground + 12)}},
              json{{"type", "objectgroup"}, {"name", "things"}, {"objects", objects}},
              json{{"type", "group"},
                   {"name", "upper"},
                   {"layers", json::array({json{{"type", "tilelayer"},
                                                {"name", "top"},
                                                {"width", 4},
                                                {"height", 3},
                                                {"visible", false},
                                                {"data", std::vector<int>(Top, Top + 12)}}})}}})}};
}

// The colour key has no '#' here, unlike in the JSON form.
std::string TiledXmlTileset() {
    return R"(<tileset version="1.10" name="town" tilewidth="8" tileheight="8" tilecount="4" columns="2">
 <image source="tiles.png" trans="ff00ff" width="16" height="16"/>
 <tile id="0"><objectgroup><object id="1" x="1" y="1"><polygon points="0,0 2,0 2,2"/></object></objectgroup></tile>
 <tile id="1"><animation><frame tileid="1" duration="100"/><frame tileid="2" duration="200"/></animation></tile>
 <tile id="2"><properties><property name="obstruct" type="bool" value="true"/></properties></tile>
 <tile id="3"><objectgroup draworder="index"><object id="1" x="0" y="4" width="8" height="4"/></objectgroup></tile>
</tileset>)";
}

// With `external` set, the result only refers to tiles.tsx; the caller has to save
// TiledXmlTileset() under that name.
std::string TiledXmlMap(bool external, bool base64) {
    std::string tileset = TiledXmlTileset();
    // Embedding replaces everything before the first " name=" with a start that carries firstgid,
    // which drops the version. The tileset's own name must therefore stay the first such
    // attribute, ahead of those of its properties.
    tileset = external ? std::string(R"(<tileset firstgid="1" source="tiles.tsx"/>)")
                       : "<tileset firstgid=\"1\"" + tileset.substr(tileset.find(" name="));
    auto data = [&](const int* cells) {
        return base64 ? "<data encoding=\"base64\" compression=\"zlib\">" + ZlibBase64(cells) +
                            "</data>"
                      : "<data encoding=\"csv\">\n" + Csv(cells) + "\n</data>";
    };
    // The XML declaration has to be the very first characters, so the literal starts without a
    // line break. The person uses class where other objects use type, covering both spellings, and
    // string properties omit their type.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="8" tileheight="8" infinite="0">
 <properties>
  <property name="music" type="file" value="theme.ogg"/>
  <property name="script" type="file" value="town.js"/>
 </properties>
 )" + tileset +
           R"(
 <layer id="1" name="ground" width="4" height="3">)" +
           data(Ground) + R"(</layer>
 <objectgroup id="2" name="things">
  <object id="1" type="exit" x="8" y="0" width="8" height="8">
   <properties><property name="destination" value="cave.rmp"/><property name="fade" type="int" value="500"/></properties>
  </object>
  <object id="2" name="Bob" class="person" x="20" y="20"><point/>
   <properties><property name="spriteset" type="file" value="bob.rss"/><property name="movement" value="random"/><property name="talk" value="TalkBob"/></properties>
  </object>
  <object id="3" type="trigger" x="0" y="16" width="8" height="8">
   <properties><property name="function" value="OnStep"/></properties>
  </object>
  <object id="4" name="box" type="doodad" x="24" y="8" width="8" height="8">
   <properties><property name="spriteset" type="file" value="box.rss"/><property name="function" value="OpenBox"/><property name="obstructive" type="bool" value="true"/><property name="activation" value="touch"/></properties>
  </object>
  <object id="5" type="start" x="4" y="12"><point/>
   <properties><property name="direction" value="east"/></properties>
  </object>
  <object id="6" type="note" x="1" y="1"><point/></object>
 </objectgroup>
 <group id="3" name="upper">
  <layer id="4" name="top" width="4" height="3" visible="0">)" +
           data(Top) + R"(</layer>
 </group>
</map>
)";
}

} // namespace talvex::test
