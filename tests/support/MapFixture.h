/*
 * A test fills in a MapPlan and Build turns it into the bytes of a whole file. Layers stay
 * structured until Build, whereas the entity methods encode their records straight into a byte
 * buffer and raise a separate count. The free functions at the end compose length-prefixed records
 * into chunks and chunks into an extension block, which a test places in the plan's trailing
 * bytes. Counts and lengths are written as the plan states them and are not checked against the
 * data, so a test can also describe a file that contradicts itself.
 */
#pragma once
// Builds .rmp map files for tests: header, strings, layers, entities and an
// embedded tileset written by Tileset::Save.
#include "common/FileHandle.h"
#include "common/Tileset.h"
#include "map/ImageMaker.h"
#include "support/ByteWriter.h"
#include "support/FileContents.h"
#include "support/Scratch.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace talvex::test {

namespace fixture {

// Maps and spritesets read in tests without a driver get no images.
inline map::ImageMaker& NoImages() {
    // One shared instance that lives until the program ends, so the returned reference stays valid
    // after the call.
    static map::NoImageMaker maker;
    return maker;
}

using Bytes = std::vector<uint8_t>;

// A 16-bit length, then the characters without a terminator; an empty string is just a zero
// length.
inline void PutString(Bytes& out, const std::string& text) {
    Put16(out, static_cast<unsigned>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}
// A folder that already exists is no error, so repeated calls with one name are fine.
inline std::string TempDir(const std::string& name) {
    std::string dir = ScratchRoot() + "/" + name;
    std::filesystem::create_directories(dir);
    return dir;
}

using test::ReadBytes;
using test::WriteBytes;

// Goes through a file because Save takes a path. Every call reuses that path, so the bytes are
// read back before another call can overwrite them.
inline Bytes TilesetBytes(const Tileset& tileset) {
    std::string path = TempDir("fixture") + "/tileset.rts";
    tileset.Save(path);
    return ReadBytes(path);
}

struct LayerPlan {
    int width = 0;
    int height = 0;
    unsigned flags = 0;
    // Build writes exactly these cells, even if a test changes the size afterwards.
    std::vector<unsigned> cells; // width × height, row by row
    std::string name = "layer";
};

struct MapPlan {
    unsigned startX = 0;
    unsigned startY = 0;
    unsigned startLayer = 0;
    unsigned startDirection = 0;
    // Only the header's number: Build writes the same three strings whatever this says.
    unsigned stringCount = 3;
    std::string tilesetName;
    std::string music;
    std::string script;
    std::vector<LayerPlan> layers;
    // Records already encoded, in the order they were added.
    Bytes entities;
    // Raised by EntityHeader; a test that appends raw bytes to the entities has to adjust it
    // itself.
    unsigned entityCount = 0;
    Tileset tileset;
    bool withTileset = true;
    Bytes after; // after the tileset: an extension block, or anything else

    // The reference points into the vector, so finish with it before adding another layer, which
    // may move them all.
    LayerPlan& AddLayer(int width, int height, unsigned fill = 0) {
        LayerPlan layer;
        layer.width = width;
        layer.height = height;
        layer.cells.assign(static_cast<size_t>(width) * height, fill);
        layers.push_back(layer);
        return layers.back();
    }
    // Starts every record and counts it, so it runs once per entity, before the type's own fields.
    void EntityHeader(unsigned x, unsigned y, unsigned layer, unsigned type) {
        Put16(entities, x);
        Put16(entities, y);
        Put16(entities, layer);
        Put16(entities, type);
        PutZeros(entities, 8);
        ++entityCount;
    }
    void AddExit(unsigned x, unsigned y, unsigned layer, const std::string& destination,
                 unsigned fade = 0) {
        EntityHeader(x, y, layer, 0);
        PutString(entities, destination);
        // Fixed values; callers choose only the destination before them and the fade after them.
        Put16(entities, 1);
        Put16(entities, 2);
        Put16(entities, 3);
        Put16(entities, fade);
    }
    // The three strings make the record's length vary: 45 bytes plus their characters, so a
    // one-letter name, a five-letter spriteset and the default script give 64.
    void AddPerson(unsigned x, unsigned y, unsigned layer, const std::string& name,
                   const std::string& spriteset, unsigned movement = 0,
                   const std::string& script = "person script") {
        EntityHeader(x, y, layer, 1);
        PutString(entities, name);
        PutString(entities, spriteset);
        Put8(entities, movement);
        Put8(entities, 0);
        Put16(entities, 0);
        Put16(entities, 0);
        Put8(entities, 0);
        PutString(entities, script);
        PutZeros(entities, 16);
    }
    void AddTrigger(unsigned x, unsigned y, unsigned layer, const std::string& function) {
        EntityHeader(x, y, layer, 2);
        PutString(entities, function);
    }
    void AddDoodad(unsigned x, unsigned y, unsigned layer, const std::string& spriteset,
                   const std::string& function, bool obstructive, unsigned activation) {
        EntityHeader(x, y, layer, 3);
        PutString(entities, spriteset);
        PutString(entities, function);
        Put8(entities, obstructive ? 1 : 0);
        Put8(entities, activation);
        PutZeros(entities, 14);
    }

    // Leaves the plan unchanged, so a test can build, alter a field and build again.
    Bytes Build() const {
        Bytes out{'.', 'r', 'm', 'p'};
        Put16(out, 1);
        Put8(out, 0);
        Put8(out, static_cast<unsigned>(layers.size()));
        Put8(out, 0);
        Put16(out, entityCount);
        Put16(out, startX);
        Put16(out, startY);
        Put8(out, startLayer);
        Put8(out, startDirection);
        Put16(out, stringCount);
        // The fields above take 19 bytes; zeros fill the rest, so the strings start at offset 256.
        out.resize(256, 0);
        PutString(out, tilesetName);
        PutString(out, music);
        PutString(out, script);
        for (const LayerPlan& layer : layers) {
            Put16(out, static_cast<unsigned>(layer.width));
            Put16(out, static_cast<unsigned>(layer.height));
            Put16(out, layer.flags);
            // Writes the bytes 252 to 255, then 0 to 3: the numbers -4 to 3 cut to eight bits.
            for (int i = 0; i < 8; ++i)
                Put8(out, static_cast<unsigned>(i - 4) & 0xFF);
            PutZeros(out, 16);
            PutString(out, layer.name);
            for (unsigned cell : layer.cells)
                Put16(out, cell);
        }
        out.insert(out.end(), entities.begin(), entities.end());
        // Without a tileset the trailing bytes follow the entities directly.
        if (withTileset) {
            Bytes tiles = TilesetBytes(tileset);
            out.insert(out.end(), tiles.begin(), tiles.end());
        }
        out.insert(out.end(), after.begin(), after.end());
        return out;
    }
};

// Two byte strings one after the other.
inline Bytes operator+(Bytes a, const Bytes& b) {
    // The left operand is a copy, so the caller's string keeps its contents.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The extension block after the tileset: magic, version and chunks.
inline Bytes Extension(unsigned version, const Bytes& chunks) {
    Bytes out{'T', 'V', 'X', 'M'};
    Put16(out, version);
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}
// A chunk of the block; `claimed` stands in for the payload's length.
inline Bytes Chunk(const char* tag, const Bytes& payload, size_t claimed = SIZE_MAX) {
    // Copies exactly four characters, so the tag must have at least that many.
    Bytes out(tag, tag + 4);
    // SIZE_MAX means the true length. A claim of 100 on a 5-byte payload writes 100 and still
    // appends only the 5 bytes.
    Put32(out, static_cast<uint32_t>(claimed == SIZE_MAX ? payload.size() : claimed));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
// Records of the chunks: an entrance (ENTR), a count before records, an
// exit's entrance (EXEN).
inline Bytes Entrance(const std::string& name, unsigned x, unsigned y, unsigned layer,
                      unsigned direction) {
    Bytes out;
    PutString(out, name);
    Put16(out, x);
    Put16(out, y);
    Put8(out, layer);
    Put8(out, direction);
    return out;
}
// The count is the caller's and may differ from the number of records.
inline Bytes Counted(unsigned count, const Bytes& records) {
    Bytes out;
    Put16(out, count);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}
inline Bytes ExitEntrance(unsigned entity, const std::string& name) {
    Bytes out;
    Put16(out, entity);
    PutString(out, name);
    return out;
}

// A tileset of `count` plain 16 × 16 tiles, tile t filled with (t, t, t, 255).
inline Tileset PlainTiles(int count, int size = 16) {
    Tileset tileset;
    tileset.SetTileSize(size, size);
    tileset.SetTileCount(count);
    // The value wraps at 256, so tile 256 would look like tile 0.
    for (int t = 0; t < count; ++t) {
        Tile& tile = tileset.TileAt(t);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                tile.At(x, y) = RGBA{static_cast<uint8_t>(t), static_cast<uint8_t>(t),
                                     static_cast<uint8_t>(t), 255};
    }
    return tileset;
}

} // namespace fixture

} // namespace talvex::test
