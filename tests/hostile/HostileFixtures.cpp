/*
 * Builds maps, spritesets and images as byte strings for tests, some well formed and some whose
 * headers claim far more data than follows. Maps and spritesets go through the engine's own
 * writers, so they follow its current format; the oversized map is a valid one with its layer size
 * overwritten afterwards. The images are put together byte by byte, with small helpers for the
 * byte order each format needs.
 */
#include "HostileFixtures.h"

#include "common/MapWriter.h"
#include "common/Spriteset.h"
#include "support/Scratch.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace talvex::test {

namespace {

// Highest byte first, as PNG wants: 16384 becomes 00 00 40 00.
void Be32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}
void Le16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first, so 54 becomes 36 00 00 00.
void Le32(std::string& out, uint32_t v) {
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}
// The length counts the data alone, while the checksum covers type and data. IEND thus has length
// 0 but a checksum over its four letters.
void PngChunk(std::string& out, const std::string& type, const std::string& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    std::string body = type + data;
    out += body;
    Be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                          static_cast<uInt>(body.size()))));
}

} // namespace

std::string MapFile(const std::string& personSpriteset, const std::string& music,
                    const std::string& script, int startLayer, int startDirection) {
    MapData map;
    map.startX = 12;
    map.startY = 12;
    map.startLayer = startLayer;
    map.startDirection = startDirection;
    map.music = music;
    map.script = script;
    map.tileset.tileWidth = 8;
    map.tileset.tileHeight = 8;
    // Three 8 x 8 tiles, hence 64 pixels each. Only tile 1 is animated, and it leads to tile 2.
    for (int t = 0; t < 3; ++t) {
        MapTileData tile;
        tile.pixels.assign(64, RGBA{static_cast<uint8_t>(t * 80), 40, 40, 255});
        tile.obstruction.assign(64, 0);
        tile.animated = t == 1;
        tile.nextTile = 2;
        tile.delay = 2;
        map.tileset.tiles.push_back(tile);
    }
    for (int l = 0; l < 2; ++l) {
        MapLayerData layer;
        layer.name = "layer";
        layer.width = 4;
        layer.height = 3;
        // 4 x 3 cells, each a valid index into the three tiles. At 8 pixels a tile the layer is 32
        // x 24, and the start and all entities lie inside it.
        layer.cells = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
        map.layers.push_back(layer);
    }
    MapEntityData person;
    person.kind = MapEntityData::Person;
    person.x = 20;
    person.y = 4;
    person.name = "guard";
    person.spriteset = personSpriteset;
    MapEntityData doodad;
    doodad.kind = MapEntityData::Doodad;
    doodad.x = 4;
    doodad.y = 20;
    doodad.spriteset = personSpriteset;
    doodad.function = "Touched";
    doodad.activation = 1;
    MapEntityData trigger;
    trigger.kind = MapEntityData::Trigger;
    trigger.x = 12;
    trigger.y = 12;
    trigger.function = "Stepped";
    map.entities = {person, doodad, trigger};
    Result<std::vector<uint8_t>> bytes = EncodeMap(map);
    // A map that cannot be encoded gives an empty string.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string HugeLayerMap() {
    std::string bytes = MapFile();
    // Header (256 bytes), then three empty names of 2 bytes each, then the
    // first layer record starting with its width and height.
    for (size_t at = 262; at < 266; ++at)
        bytes[at] = static_cast<char>(0xFF);
    return bytes;
}

std::string SpritesetFile(int baseRight, int baseBottom) {
    Spriteset spriteset;
    spriteset.SetFrameSize(8, 8);
    // The base is not checked against the 8 x 8 frame here, so a caller can ask for one that
    // reaches outside it.
    spriteset.SetBase({0, 0, baseRight, baseBottom});
    spriteset.Directions().resize(8);
    for (auto& direction : spriteset.Directions())
        for (int f = 0; f < 2; ++f)
            direction.push_back(SpritesetFrame(8, 8, 4));
    // Save() writes to a path, so the bytes take a detour through a file; the process id keeps
    // test programs running side by side apart.
    std::string path = ScratchRoot() + "/spriteset-" + std::to_string(getpid());
    std::filesystem::create_directories(ScratchRoot());
    spriteset.Save(path);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    return text.str();
}

// Claims 16384 x 16384 pixels of 4 bytes, 1 GiB, with no image data. The checksums are right, so a
// reader gets as far as the size.
std::string HugePng() {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Be32(header, 16384);
    Be32(header, 16384);
    // The explicit length is needed because the literal contains zero bytes, where a plain
    // conversion would stop.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    PngChunk(png, "IHDR", header);
    PngChunk(png, "IEND", "");
    return png;
}

std::string HugeBmp() {
    std::string bmp = "BM";
    // 54 is both the file size and the pixel offset: 14 bytes of file header plus 40 of image
    // header, with no pixels after them.
    Le32(bmp, 54);
    Le32(bmp, 0);
    Le32(bmp, 54);
    Le32(bmp, 40);
    Le32(bmp, 16384);
    Le32(bmp, 16384);
    Le16(bmp, 1);
    Le16(bmp, 32);
    for (int i = 0; i < 6; ++i)
        Le32(bmp, 0);
    return bmp;
}

// Only the 128-byte header exists. With the minimums left at 0 the width is 16383 - 0 + 1 = 16384,
// and three planes of that size make 768 MiB.
std::string HugePcx() {
    std::string pcx(128, '\0');
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = pcx[10] = static_cast<char>(0xFF); // xmax = ymax = 16383
    pcx[9] = pcx[11] = 0x3F;
    pcx[65] = 3;
    pcx[66] = 0;
    pcx[67] = 0x40; // 16384 bytes a line
    return pcx;
}

} // namespace talvex::test
