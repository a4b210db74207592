// Writes small valid files of every format into <dir>/<target>/, the
// starting corpus of each fuzz target. Most come from the format writers
// the tools use; BMP, PCX, TST, VSP and the Tiled texts are built here.
#include "common/FlicWriter.h"
#include "common/FontWriter.h"
#include "common/MapWriter.h"
#include "common/PackageWriter.h"
#include "common/PngWriter.h"
#include "common/Spriteset.h"
#include "common/Tileset.h"
#include "common/WindowStyleWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace talvex;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
// Set once by main before the seed functions run; the paths they build start from here.
fs::path root;
// Sticky: set to true on a failure and not reset, so one bad seed does not stop the ones after it,
// and main turns it into the exit code.
bool failed = false;

// Creates the target's directory on demand, parents included, so seed functions that go through
// Put need no setup of their own. A file of the same name is replaced, which lets the program run
// again over an old corpus.
void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(root / target);
    std::ofstream out(root / target / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A stream that could not be opened is already in the failed state and ignores the write, so
    // this one test covers a failed open as well.
    if (!out)
        failed = true;
}
// Copies the characters one to one and the stream above is binary, so the mix of \n and \r\n in
// the text seeds reaches the disk as written on each platform.
void Put(const std::string& target, const std::string& name, const std::string& text) {
    Put(target, name, Bytes(text.begin(), text.end()));
}
// Low byte first whatever the host's byte order; bits above the sixteenth are dropped. 0x0136
// gives 36 01.
void Le16(Bytes& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
// Low half first, so the four bytes come out in little-endian order: 0xFFFFFFFE gives FE FF FF FF.
void Le32(Bytes& out, uint32_t v) {
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}
// A test colour that depends on the position, so swapped axes or rows show. The diagonal is fully
// transparent and the rest opaque: (2, 1) gives 80, 40, 60, 255 and (1, 1) gives 40, 40, 40, 0.
// The casts wrap for larger coordinates: x = 7 gives 280, stored as 24.
RGBA Pixel(int x, int y) {
    return RGBA{static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40),
                static_cast<uint8_t>((x + y) * 20), static_cast<uint8_t>(x == y ? 0 : 255)};
}
// Row by row from the top, so pixel (x, y) lands at index y * w + x and the result holds w * h
// entries.
std::vector<RGBA> Pixels(int w, int h) {
    std::vector<RGBA> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.push_back(Pixel(x, y));
    return p;
}

void Ini() {
    Put("ini", "game.inf", "name=Demo\nauthor=Us\nscript=main.js\nscreen_width=320\n");
    Put("ini", "engine.ini",
        "; settings\n[Video]\nDriver=software.so\nScale=2\n\n[Audio]\nVolume=0.5\nMute=true\n");
    // Awkward lines on purpose: one \r\n among plain \n endings, a negative number, an entry with
    // nothing before the '=' and a line with no '=' at all.
    Put("ini", "save.sav", "[party]\nleader=Bob\r\ngold=-12\n[empty]\n=nokey\nnovalue\n");
}

void Images() {
    // WritePng opens the path itself instead of going through Put, so the directory has to exist
    // before the call.
    fs::path png = root / "surface" / "rgba.png";
    fs::create_directories(png.parent_path());
    WritePng(png.string(), 3, 2, Pixels(3, 2));
    // 8-bit BMP with a palette, bottom-up, rows padded to 4 bytes.
    Bytes bmp = {'B', 'M'};
    // File size: 14 bytes of file header, 40 of info header, two palette entries of 4 and 8 bytes
    // of pixels, 70 in all.
    Le32(bmp, 14 + 40 + 4 * 2 + 8);
    Le32(bmp, 0);
    // Offset of the pixels, 62: both headers and the two palette entries come first. It must
    // follow any change to the palette's length.
    Le32(bmp, 14 + 40 + 8);
    Le32(bmp, 40);
    Le32(bmp, 2);
    Le32(bmp, 2);
    Le16(bmp, 1);
    Le16(bmp, 8);
    for (int i = 0; i < 6; ++i)
        Le32(bmp, i == 4 ? 2 : 0); // compression, size, resolution, colours used
    // Palette entries are stored blue, green, red, zero, so index 0 is red and index 1 is green.
    bmp.insert(bmp.end(), {0, 0, 255, 0, 0, 255, 0, 0});
    // Two rows of two indices, each filled up with two zero bytes to reach 4.
    bmp.insert(bmp.end(), {0, 1, 0, 0, 1, 0, 0, 0});
    Put("surface", "pal8.bmp", bmp);
    // 24-bit BMP, top-down.
    Bytes bmp24 = {'B', 'M'};
    Le32(bmp24, 14 + 40 + 16);
    Le32(bmp24, 0);
    Le32(bmp24, 54);
    Le32(bmp24, 40);
    Le32(bmp24, 2);
    // A negative height marks the rows as stored top-down; the cast gives the two's complement
    // bytes FE FF FF FF.
    Le32(bmp24, static_cast<uint32_t>(-2));
    Le16(bmp24, 1);
    Le16(bmp24, 24);
    for (int i = 0; i < 6; ++i)
        Le32(bmp24, 0);
    // A row is 2 * 3 = 6 bytes and gets 2 of padding, so two rows make the 16 bytes counted in the
    // file size above.
    bmp24.insert(bmp24.end(), {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    Put("surface", "rgb24.bmp", bmp24);
    // 8-bit PCX, run-length coded, with the 256-colour palette at the end.
    Bytes pcx(128, 0);
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = 3;  // xmax
    pcx[10] = 1; // ymax
    pcx[65] = 1; // planes
    pcx[66] = 4; // bytes per line
    // A byte with its two top bits set is a run whose length is the low six bits. 0xC4, 1 gives
    // four 1s, the first row; 2 and 3 stand for themselves, 0xC1, 4 is a run of one, and 5 ends
    // the second row. That is 8 bytes, two rows of 4.
    pcx.insert(pcx.end(), {0xC4, 1, 2, 3, 0xC1, 4, 5});
    // Marks the palette that follows. With its 768 bytes it has to be the very end of the file,
    // because readers look for it 769 bytes from the end.
    pcx.push_back(12);
    for (int i = 0; i < 256; ++i)
        pcx.insert(pcx.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7});
    Put("surface", "pal8.pcx", pcx);
    // 24-bit PCX: three planes.
    Bytes pcx24(128, 0);
    pcx24[0] = 10;
    pcx24[1] = 5;
    pcx24[2] = 1;
    pcx24[3] = 8;
    pcx24[8] = 1;
    pcx24[10] = 0;
    pcx24[65] = 3;
    pcx24[66] = 2;
    // One row of two pixels, plane after plane: red 10 20, green 30 40, blue 50 60, so the first
    // pixel is (10, 30, 50). The values are below 0xC0 and so need no run prefix.
    pcx24.insert(pcx24.end(), {10, 20, 30, 40, 50, 60});
    Put("surface", "rgb24.pcx", pcx24);
    // 4-bit RLE4 BMP: a run, end of line, a delta, an absolute run, end of bitmap.
    Bytes rle4 = {'B', 'M'};
    Le32(rle4, 0);
    Le32(rle4, 0);
    Le32(rle4, 14 + 40 + 4 * 3);
    Le32(rle4, 40);
    Le32(rle4, 5);
    Le32(rle4, 2);
    Le16(rle4, 1);
    Le16(rle4, 4);
    // Compression 2 selects RLE4; the loop after it fills the five remaining header fields, with 3
    // as the number of colours used.
    Le32(rle4, 2);
    for (int i = 0; i < 5; ++i)
        Le32(rle4, i == 3 ? 3 : 0);
    rle4.insert(rle4.end(), {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0});
    // 3, 0x12 paints indices 1, 2, 1; 0, 0 ends the row. 0, 2, 1, 0 moves one pixel right, then 0,
    // 3 announces three literal pixels, 2, 1, 2, packed in two bytes. That count is already even,
    // so no padding follows; 0, 1 ends the bitmap.
    rle4.insert(rle4.end(), {3, 0x12, 0, 0, 0, 2, 1, 0, 0, 3, 0x21, 0x20, 0, 1});
    Put("surface", "rle4.bmp", rle4);
    // 32-bit BI_BITFIELDS BMP with an alpha mask (a 56-byte header).
    Bytes fields = {'B', 'M'};
    Le32(fields, 0);
    Le32(fields, 0);
    Le32(fields, 14 + 56);
    // The 40 usual bytes plus four masks of 4 bytes make 56, so the masks lie inside the header
    // and the pixels start at 70.
    Le32(fields, 56);
    Le32(fields, 2);
    Le32(fields, 1);
    Le16(fields, 1);
    Le16(fields, 32);
    Le32(fields, 3);
    for (int i = 0; i < 5; ++i)
        Le32(fields, 0);
    // Order is red, green, blue, alpha. Read as a little-endian 32-bit value, the first pixel's
    // bytes 1, 2, 3, 128 give red 3, green 2, blue 1 and alpha 128.
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        Le32(fields, mask);
    fields.insert(fields.end(), {1, 2, 3, 128, 4, 5, 6, 255});
    Put("surface", "alpha32.bmp", fields);
    // 16-colour PCX: four planes of one bit, the palette in the header.
    Bytes ega(128, 0);
    ega[0] = 10;
    ega[1] = 5;
    ega[2] = 1;
    ega[3] = 1;
    // Sixteen colours of three bytes from offset 16; the largest value, 47 * 5 = 235, still fits a
    // byte.
    for (int i = 0; i < 48; ++i)
        ega[16 + i] = static_cast<uint8_t>(i * 5);
    ega[8] = 9;  // xmax: 10 pixels
    ega[10] = 1; // ymax
    ega[65] = 4;
    // Ten one-bit pixels need two bytes, so a row of four planes takes 8.
    ega[66] = 2;
    ega.insert(ega.end(), {0xC2, 0xA5, 0x0F, 0xF0, 0xC2, 0x00, 0xFF, 0x80, 0xC8, 0x55});
    Put("surface", "ega16.pcx", ega);
}

void FontSeeds() {
    for (int version : {1, 2}) {
        std::vector<FontGlyph> glyphs(FontGlyphCount);
        for (int i = 0; i < FontGlyphCount; ++i) {
            // Widths cycle through 1, 2 and 3, so a reader that assumes one fixed width goes
            // wrong. The pixel vector must hold width * height entries, hence the same width in
            // the Pixels call.
            glyphs[i].width = 1 + i % 3;
            glyphs[i].height = 2;
            glyphs[i].pixels = Pixels(glyphs[i].width, 2);
        }
        Bytes bytes;
        if (!EncodeFont(glyphs, version, bytes))
            failed = true;
        Put("rfn", "v" + std::to_string(version) + ".rfn", bytes);
    }
    // The extended version: a few characters, '?' and ones beyond Latin-1.
    const std::vector<char32_t> characters = {U' ', U'?', U'A', U'\u0416', U'\u4e2d'};
    // Glyphs and characters are parallel: glyph 3 is drawn for character 3, U+0416. Both must keep
    // the same length.
    std::vector<FontGlyph> glyphs(characters.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        glyphs[i].width = 1 + static_cast<int>(i % 3);
        glyphs[i].height = 2;
        glyphs[i].pixels = Pixels(glyphs[i].width, 2);
    }
    Bytes bytes;
    if (!EncodeExtendedFont(glyphs, characters, bytes))
        failed = true;
    Put("rfn", "v3.rfn", bytes);
}

void WindowStyleSeed() {
    std::array<WindowStylePiece, WindowStylePieceCount> pieces;
    for (int i = 0; i < WindowStylePieceCount; ++i) {
        // Widths cycle by three and heights by two, so six neighbouring pieces all differ in size;
        // piece 4 is 2 by 1.
        pieces[i].width = 1 + i % 3;
        pieces[i].height = 1 + i % 2;
        pieces[i].pixels = Pixels(pieces[i].width, pieces[i].height);
    }
    Bytes bytes;
    if (!EncodeWindowStyle(pieces, bytes))
        failed = true;
    Put("rws", "style.rws", bytes);
}

void SpritesetSeed() {
    Spriteset spriteset;
    spriteset.SetFrameSize(2, 3);
    spriteset.SetBase({0, 1, 1, 2});
    spriteset.Directions().resize(8);
    // Directions get d % 3 frames: 0, 1, 2, 0, 1, 2, 0, 1. Directions 0, 3 and 6 stay empty, which
    // covers the case of a direction without frames.
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < d % 3; ++f) {
            // The frame is built with the same 2 by 3 size that the spriteset was given above.
            SpritesetFrame frame(2, 3, 8 + f);
            // One coloured pixel tells the frames apart. f stays below d here, so Pixel does not
            // return its transparent diagonal.
            frame.At(f % 2, 1) = Pixel(d, f);
            spriteset.Directions()[d].push_back(frame);
        }
    fs::create_directories(root / "rss");
    if (!spriteset.Save((root / "rss" / "walker.rss").string()))
        failed = true;
}

Tileset SmallTileset() {
    Tileset tileset;
    tileset.SetTileSize(4, 4);
    tileset.SetTileCount(3);
    for (int t = 0; t < 3; ++t) {
        Tile& tile = tileset.TileAt(t);
        // Tile 1 gets the transparent diagonal colour, tiles 0 and 2 an opaque one.
        tile.At(t, t) = Pixel(t, 1);
        tile.SetObstructed(1, t, true);
        // Only tile 1 is animated, but the next tile and delay are set on all three, so the fields
        // also hold values where they are not in use. Index 2 is the last valid tile.
        tile.animated = t == 1;
        tile.nextTile = 2;
        tile.delay = 5;
    }
    return tileset;
}

void TilesetSeed() {
    fs::create_directories(root / "rts");
    if (!SmallTileset().Save((root / "rts" / "small.rts").string()))
        failed = true;
}

void MapSeed() {
    MapData map;
    map.startX = 4;
    map.startY = 4;
    map.music = "theme.ogg";
    map.script = "town.js";
    map.tileset.tileWidth = 4;
    map.tileset.tileHeight = 4;
    for (int t = 0; t < 3; ++t) {
        MapTileData tile;
        // Sixteen pixels and sixteen obstruction flags, matching the 4 by 4 tile size set above;
        // tile 2 is solid throughout, the others are open.
        tile.pixels = Pixels(4, 4);
        tile.obstruction.assign(16, t == 2);
        tile.animated = t == 1;
        tile.nextTile = 2;
        tile.delay = 3;
        map.tileset.tiles.push_back(tile);
    }
    for (int l = 0; l < 2; ++l) {
        MapLayerData layer;
        layer.name = "layer" + std::to_string(l);
        layer.width = 3;
        layer.height = 2;
        layer.visible = l == 0;
        // Six cells for 3 by 2, with indices 0 to 2 because the tileset has three tiles.
        layer.cells = {0, 1, 2, 2, 1, 0};
        map.layers.push_back(layer);
    }
    for (int k = 0; k < 4; ++k) {
        MapEntityData entity;
        // One entity for each kind value from 0 to 3. Fields are filled in the same way whatever
        // the kind, so the encoder can take the ones it wants.
        entity.kind = static_cast<MapEntityData::Kind>(k);
        entity.x = 2 + k;
        entity.y = 3;
        entity.destination = "cave.rmp";
        entity.fadeTime = 250;
        entity.name = "Bob";
        entity.spriteset = "bob.rss";
        entity.function = "OnStep";
        entity.activation = 1;
        map.entities.push_back(entity);
    }
    // Must be encoded before the entrances are added below, or the plain map would carry them too.
    // Nothing is written when encoding fails.
    Result<Bytes> bytes = EncodeMap(map);
    if (!bytes)
        failed = true;
    else
        Put("rmp", "town.rmp", *bytes);
    // The same with entrances, so the extension block after the tileset is
    // fuzzed too.
    map.entrances.push_back(MapEntranceData{"gate", 5, 6, 1, 2});
    map.entrances.push_back(MapEntranceData{"well", 1, 1, 0, 4});
    // Names the first entrance just added, so the second file has an entity that refers to one.
    map.entities[0].entrance = "gate";
    Result<Bytes> withEntrances = EncodeMap(map);
    if (!withEntrances)
        failed = true;
    else
        Put("rmp", "entrances.rmp", *withEntrances);
}

void FlicSeed() {
    FlicPalette palette;
    for (int i = 0; i < 256; ++i)
        palette[i] = FlicColor{static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)};
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < 3; ++f) {
        std::vector<uint8_t> frame(6 * 4);
        // Indices stay within 0 to 6 and shift by 5 from frame to frame: pixel 0 is 0, then 5,
        // then 3. No pixel keeps its value between neighbouring frames, so the later frames have
        // real changes to store.
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<uint8_t>((i + f * 5) % 7);
        frames.push_back(frame);
    }
    Bytes bytes;
    if (!EncodeFlc(6, 4, 70, palette, frames, bytes))
        failed = true;
    Put("flic", "three.flc", bytes);
}

void PackageSeed() {
    // WritePackage is given source paths, so the members must exist as files until it has run.
    fs::path scratch = root / "tpk-members";
    fs::create_directories(scratch);
    std::vector<PackageMember> members;
    const char* names[] = {"game.inf", "scripts/main.js", "maps/town.rmp"};
    for (int i = 0; i < 3; ++i) {
        fs::path source = scratch / std::to_string(i);
        // The temporary stream is closed at the end of this statement; otherwise file_size below
        // could miss bytes still in its buffer. The first member comes to 14 bytes.
        std::ofstream(source, std::ios::binary) << "member " << i << " bytes";
        PackageMember member;
        member.name = names[i];
        member.sourcePath = source.string();
        member.size = fs::file_size(source);
        members.push_back(member);
    }
    fs::create_directories(root / "tpk");
    fs::path out = root / "tpk" / "game.tpk";
    std::FILE* file = std::fopen(out.string().c_str(), "wb");
    // A failed open short-circuits, so WritePackage does not see a null file; the close below is
    // guarded for the same reason.
    if (!file || !WritePackage(file, members))
        failed = true;
    if (file)
        std::fclose(file);
    // The scratch directory sits among the target directories and would otherwise stay behind in
    // the corpus.
    fs::remove_all(scratch);
}

void TstSeeds() {
    // RGB (2), palette (4) and its other palette form (6); whole and cut
    // short; the colour key (0, 1, 2) and palette index 255, both transparent.
    for (unsigned type : {2u, 4u, 6u}) {
        Bytes bytes;
        Le16(bytes, 20);
        Le16(bytes, 3);
        Le16(bytes, type);
        size_t pixel = type == 2 ? 3 : 1;
        // Three tiles of 256 pixels: 2304 bytes for type 2, 768 for the others. The values wrap at
        // 256.
        for (size_t i = 0; i < 3 * 256 * pixel; ++i)
            bytes.push_back(static_cast<uint8_t>(i * 7));
        // Offset 6 is just past the three 16-bit header values. The insert makes the RGB file
        // three bytes longer, 2313 in all, while the palette types overwrite a byte and stay at
        // 774.
        if (type == 2)
            bytes.insert(bytes.begin() + 6, {0, 1, 2});
        else
            bytes[6] = 255;
        Put("tst", "type" + std::to_string(type) + ".tst", bytes);
        // The header still promises three tiles, but the data ends after 300 pixels, 44 into the
        // second tile.
        bytes.resize(6 + 300 * pixel);
        Put("tst", "type" + std::to_string(type) + "-cut.tst", bytes);
    }
    // Six bytes of header and no pixels: the version differs from the 20 used above, while the
    // type is one of those above. The next seed does the reverse.
    Bytes wrongVersion;
    Le16(wrongVersion, 19);
    Le16(wrongVersion, 1);
    Le16(wrongVersion, 2);
    Put("tst", "version19.tst", wrongVersion);
    Bytes wrongType;
    Le16(wrongType, 20);
    Le16(wrongType, 1);
    Le16(wrongType, 3);
    Put("tst", "type3.tst", wrongType);
}

void PlaybackSeeds() {
    // 4294967295 is the largest 32-bit time, so its hold of 20 runs past the clock. The close at
    // 700 follows it, so the lines are not in time order and the parser has sorting to do.
    Put("playback", "keys.txt",
        "# a comment\n\n100 press ENTER\n200 press UP 500\n300 down KEY_LEFT\n"
        "310 up left\n400 press VK96\n500 press f10\n600 mouse 10 20\n"
        "610 mousedown LEFT\n620 mouseup 2\n630 mousedown middle\n4294967295 press A 20\n"
        "700 close\n");
    Put("playback", "bad.txt", "100 press NOSUCHKEY\n");
    // Mixes \r\n endings, leading spaces and tabs, with two events at the same time and an earlier
    // one after them.
    Put("playback", "crlf.txt", "100 down A\r\n100 up A\r\n  50\tpress\t0\r\n");
}

void VspSeeds() {
    for (unsigned version : {2u, 3u}) {
        Bytes bytes;
        Le16(bytes, version);
        // Palette of 256 * 3 bytes whose values stay within 0 to 63.
        for (int i = 0; i < 768; ++i)
            bytes.push_back(static_cast<uint8_t>(i % 64));
        Le16(bytes, 2);
        // Version 2 holds two tiles of 256 bytes as they are. Version 3 gets a 32-bit zero and ten
        // bytes in their place, so the files are 1284 and 786 bytes long.
        if (version == 2) {
            for (int i = 0; i < 512; ++i)
                bytes.push_back(static_cast<uint8_t>(i));
        } else {
            Le32(bytes, 0);
            bytes.insert(bytes.end(), {255, 200, 3, 1, 2, 255, 255, 4, 9, 9});
        }
        Put("vsp", "v" + std::to_string(version) + ".vsp", bytes);
    }
}

// A map and its external tilesets in one input, separated by "~~~~" lines,
// in the order the map names them.
void TiledImportSeeds() {
    const std::string tsj = R"({"type":"tileset","name":"a","image":"a.png","imagewidth":8,
"imageheight":4,"tilewidth":4,"tileheight":4,"tilecount":2,"columns":2,
"tiles":[{"id":0,"properties":[{"name":"obstruct","type":"bool","value":true}]},
 {"id":1,"animation":[{"tileid":0,"duration":100},{"tileid":1,"duration":50}]}]})";
    const std::string tsx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="b" tilewidth="4" tileheight="4" tilecount="2" columns="2">
 <image source="../pics/b.png" trans="ff00ff" width="8" height="4"/>
 <tile id="1"><objectgroup><object id="1" x="0" y="0" width="2" height="4"/></objectgroup></tile>
</tileset>)";
    // Tile numbers in the layer count from firstgid, so 1, 2, 2, 1 means tiles 0, 1, 1, 0 of the
    // external tileset. SOURCE is filled in below.
    const std::string json = R"({"type":"map","orientation":"orthogonal","infinite":false,
"width":2,"height":2,"tilewidth":4,"tileheight":4,"tilesets":[{"firstgid":1,"source":"SOURCE"}],
"layers":[{"type":"tilelayer","name":"g","width":2,"height":2,"data":[1,2,2,1]},
 {"type":"objectgroup","name":"o","objects":[{"id":1,"type":"trigger","x":0,"y":0,"width":4,
  "height":4,"properties":[{"name":"function","value":"Step"}]}]}]})";
    const std::string tmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="2" height="2" tilewidth="4" tileheight="4" infinite="0">
 <tileset firstgid="1" source="SOURCE"/>
 <layer id="1" name="g" width="2" height="2"><data encoding="csv">1,2,
2,1</data></layer>
 <layer id="2" name="z" width="2" height="2"><data encoding="base64" compression="zlib">eJxjYmBgYIRiJiAGAABMAAc=</data></layer>
</map>)";
    // The map is taken by value, so both templates can be used again. The text must contain
    // SOURCE: a failed find gives npos, and replace would then throw.
    auto with = [](std::string map, const std::string& source) {
        map.replace(map.find("SOURCE"), 6, source);
        return map;
    };
    // Both map formats are paired with both tileset formats. The separator needs its line breaks
    // on both sides, since the fuzz target splits on exactly that text, and the paths vary between
    // a parent, a sub and the same directory.
    Put("tiled_import", "json-tsj.txt", with(json, "../tilesets/a.tsj") + "\n~~~~\n" + tsj);
    Put("tiled_import", "json-tsx.txt", with(json, "b.tsx") + "\n~~~~\n" + tsx);
    Put("tiled_import", "tmx-tsx.txt", with(tmx, "sets/b.tsx") + "\n~~~~\n" + tsx);
    Put("tiled_import", "tmx-tsj.txt", with(tmx, "a.tsj") + "\n~~~~\n" + tsj);
}

void TiledSeeds() {
    // The tileset is written inside the map here and in the .tmx below, so these two seeds need no
    // second file.
    Put("tiled_json", "map.tmj", R"({"type":"map","orientation":"orthogonal","infinite":false,
"width":2,"height":2,"tilewidth":4,"tileheight":4,
"properties":[{"name":"music","type":"file","value":"a.ogg"}],
"tilesets":[{"firstgid":1,"name":"t","image":"t.png","imagewidth":8,"imageheight":4,
 "tilewidth":4,"tileheight":4,"tilecount":2,"columns":2,"transparentcolor":"#ff00ff",
 "tiles":[{"id":1,"animation":[{"tileid":0,"duration":100}],
  "properties":[{"name":"obstruct","type":"bool","value":true}],
  "objectgroup":{"objects":[{"id":1,"x":0,"y":0,"width":2,"height":2}]}}]}],
"layers":[{"type":"tilelayer","name":"g","width":2,"height":2,"data":[1,2,2,1]},
 {"type":"tilelayer","name":"z","width":2,"height":2,"encoding":"base64","data":"AQAAAAIAAAACAAAAAQAAAA=="},
 {"type":"group","name":"up","layers":[{"type":"objectgroup","name":"o","objects":[
  {"id":1,"name":"Bob","type":"person","x":4,"y":4,"point":true,
   "properties":[{"name":"spriteset","type":"file","value":"bob.rss"}]},
  {"id":2,"type":"exit","x":0,"y":0,"width":4,"height":4}]}]}]}
)");
    Put("tiled_tmx", "map.tmx", R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="2" height="2" tilewidth="4" tileheight="4" infinite="0">
 <properties><property name="script" type="file" value="m.js"/></properties>
 <tileset firstgid="1" name="t" tilewidth="4" tileheight="4" tilecount="2" columns="2">
  <image source="t.png" trans="ff00ff" width="8" height="4"/>
  <tile id="0"><animation><frame tileid="1" duration="50"/></animation></tile>
  <tile id="1"><objectgroup><object id="1" x="0" y="0"><polygon points="0,0 2,0 2,2"/></object></objectgroup></tile>
 </tileset>
 <layer id="1" name="g" width="2" height="2"><data encoding="csv">1,2,
2,1</data></layer>
 <layer id="2" name="b" width="2" height="2"><data encoding="base64">AQAAAAIAAAACAAAAAQAAAA==</data></layer>
 <group id="3" name="up"><objectgroup id="4" name="o">
  <object id="1" name="Bob" type="person" x="4" y="4"><point/>
   <properties><property name="movement" value="random"/></properties></object>
 </objectgroup></group>
</map>
)");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <directory>\n");
        return 2;
    }
    // Has to come before the seed functions, which read root. Their own order is free, as none
    // uses another's output.
    root = argv[1];
    Ini();
    Images();
    FontSeeds();
    WindowStyleSeed();
    SpritesetSeed();
    TilesetSeed();
    MapSeed();
    FlicSeed();
    PackageSeed();
    TstSeeds();
    PlaybackSeeds();
    VspSeeds();
    TiledSeeds();
    TiledImportSeeds();
    if (failed)
        std::fprintf(stderr, "fuzz_seeds: could not write every seed\n");
    // 1 means that at least one seed failed; 2 above is kept for wrong usage.
    return failed ? 1 : 0;
}
