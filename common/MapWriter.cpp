/*
 * Serialises a MapData in a single forward pass into one growing byte buffer. Encode checks the
 * map-wide counts and the start point, writes the 256-byte header, then the strings, layers,
 * entities, tileset and extension block in that fixed order. The remaining checks run as the pass
 * reaches each part, so a refusal can come when much of the buffer is filled. It then travels as a
 * DoesNotFit exception through the helpers to EncodeMap, which turns it into a Failure, and the
 * partial buffer is dropped on the way.
 */
#include "common/MapWriter.h"

#include "common/ByteWriter.h"
#include "common/MapExtension.h"

namespace talvex {

namespace {

// What does not fit the format, thrown from deep in the encoding and
// returned by EncodeMap as its failure.
struct DoesNotFit {
    std::string what;
};

// Never returns, so code after a failed check can rely on the checked condition without an else
// branch.
[[noreturn]] void Refuse(std::string what) {
    throw DoesNotFit{std::move(what)};
}

// Takes the value signed, so a negative number is refused before it is turned into an unsigned
// field: 65535 passes, 65536 and -1 do not.
bool Fits16(long value) {
    return value >= 0 && value <= 65535;
}

// The limit comes from the 16-bit length in front of the text and counts bytes, not characters.
// `what` only names the field in the failure message.
void String(ByteWriter& out, const std::string& text, const std::string& what) {
    if (text.size() > 65535)
        Refuse(what + " is longer than 65535 bytes");
    out.U16(static_cast<unsigned>(text.size()));
    out.Text(text);
}

// Writes three runs: a 256-byte header, the pixels of all tiles, then one record per tile followed
// by its obstruction map. A tileset without tiles is accepted, one with a zero tile side is not.
void Tileset(ByteWriter& out, const MapTilesetData& tileset) {
    if (tileset.tiles.size() > 65535 || !Fits16(tileset.tileWidth) || !Fits16(tileset.tileHeight) ||
        tileset.tileWidth == 0 || tileset.tileHeight == 0)
        Refuse("the tileset does not fit the format (at most 65535 tiles of at most 65535 "
               "pixels a side)");
    // Widened before multiplying, since two sides of 65535 give 4294836225, more than an int
    // holds.
    size_t area = static_cast<size_t>(tileset.tileWidth) * tileset.tileHeight;
    out.Text(".rts");
    out.U16(1);
    out.U16(static_cast<unsigned>(tileset.tiles.size()));
    out.U16(tileset.tileWidth);
    out.U16(tileset.tileHeight);
    out.U16(32);
    // The fields above take 14 bytes: 4 for the signature and five 16-bit values.
    out.Zeros(256 - 14);
    for (size_t i = 0; i < tileset.tiles.size(); ++i) {
        const MapTileData& tile = tileset.tiles[i];
        // Both buffers are checked here, so the second loop can write `area` obstruction bytes
        // without testing the size again.
        if (tile.pixels.size() != area || tile.obstruction.size() != area)
            Refuse("tile " + std::to_string(i) + " is not of the tileset's size");
        out.Pixels(tile.pixels.data(), area);
    }
    for (size_t i = 0; i < tileset.tiles.size(); ++i) {
        const MapTileData& tile = tileset.tiles[i];
        if (!Fits16(tile.nextTile) || !Fits16(tile.delay))
            Refuse("tile " + std::to_string(i) + " has an animation beyond 65535");
        // The fixed part of each record is 32 bytes: 8 of fields up to the obstruction flag and 24
        // zeros.
        out.U8(0);
        out.U8(tile.animated ? 1 : 0);
        out.U16(tile.nextTile);
        out.U16(tile.delay);
        out.U8(0);
        out.U8(1); // an obstruction map follows
        out.Zeros(24);
        out.Bytes(tile.obstruction.data(), area);
    }
}

void Entity(ByteWriter& out, const MapEntityData& e, size_t index) {
    std::string where = "entity " + std::to_string(index);
    if (!Fits16(e.x) || !Fits16(e.y) || !Fits16(e.layer))
        Refuse(where + " lies at " + std::to_string(e.x) + "," + std::to_string(e.y) +
               " on layer " + std::to_string(e.layer) + ", beyond 65535");
    // These 16 bytes, four 16-bit values and 8 zeros, are the same for every kind; what follows
    // depends on the kind just written.
    out.U16(e.x);
    out.U16(e.y);
    out.U16(e.layer);
    out.U16(e.kind);
    out.Zeros(8);
    switch (e.kind) {
    case MapEntityData::Exit:
        if (!Fits16(e.fadeTime))
            Refuse(where + " has a fade time beyond 65535");
        String(out, e.destination, where + "'s destination");
        out.Zeros(6);
        out.U16(e.fadeTime);
        return;
    case MapEntityData::Person:
        if (e.movement < 0 || e.movement > 255)
            Refuse(where + " has a movement mode beyond 255");
        String(out, e.name, where + "'s name");
        String(out, e.spriteset, where + "'s spriteset");
        out.U8(e.movement);
        out.Zeros(1 + 2 + 2 + 1);
        // The person's script: the map-script function run when it is talked to.
        String(out, e.function, where + "'s talk function");
        out.Zeros(16);
        return;
    case MapEntityData::Trigger:
        String(out, e.function, where + "'s function");
        return;
    case MapEntityData::Doodad:
        if (e.activation < 0 || e.activation > 255)
            Refuse(where + " has an activation mode beyond 255");
        String(out, e.spriteset, where + "'s spriteset");
        String(out, e.function, where + "'s function");
        out.U8(e.obstructive ? 1 : 0);
        out.U8(e.activation);
        out.Zeros(14);
        return;
    }
    // Each case above returns, so this is reached only when `kind` holds a number outside the
    // enum.
    Refuse(where + " is of no known kind");
}

void Tag(ByteWriter& out, const char (&tag)[4]) {
    for (char c : tag)
        out.U8(static_cast<unsigned char>(c));
}

// The extension block, only for a map that has something to put in it.
void Extension(ByteWriter& out, const MapData& map) {
    // Gathered first because the chunk starts with its count, and because both lists must be known
    // to be empty before the magic may be left out.
    std::vector<size_t> exits;
    for (size_t i = 0; i < map.entities.size(); ++i)
        if (map.entities[i].kind == MapEntityData::Exit && !map.entities[i].entrance.empty())
            exits.push_back(i);
    if (map.entrances.empty() && exits.empty())
        return;
    // Encode does not check this count. The number of exits needs no such test, as Encode has
    // already limited the entities to 65535.
    if (map.entrances.size() > 65535)
        Refuse("the map has more than 65535 entrances");
    Tag(out, MapExtensionMagic);
    out.U16(MapExtensionVersion);
    if (!map.entrances.empty()) {
        // Built in its own buffer because the payload's length is written before it. One entrance
        // named "gate" makes 14 bytes: 2 for the count, 6 for the name with its length, 4 for x
        // and y, and 2 for layer and direction.
        ByteWriter chunk;
        chunk.U16(static_cast<unsigned>(map.entrances.size()));
        for (const MapEntranceData& entrance : map.entrances) {
            std::string where = "entrance '" + entrance.name + "'";
            if (!Fits16(entrance.x) || !Fits16(entrance.y))
                Refuse(where + " lies beyond 65535");
            // A layer that passes also fits the single byte written below, since Encode allows at
            // most 255 layers.
            if (entrance.layer < 0 || entrance.layer >= static_cast<int>(map.layers.size()) ||
                entrance.direction < 0 || entrance.direction > 7)
                Refuse(where + " is on a layer the map lacks or faces no direction");
            String(chunk, entrance.name, where + "'s name");
            chunk.U16(entrance.x);
            chunk.U16(entrance.y);
            chunk.U8(entrance.layer);
            chunk.U8(entrance.direction);
        }
        std::vector<uint8_t> bytes = chunk.Take();
        Tag(out, MapEntrancesTag);
        out.U32(static_cast<uint32_t>(bytes.size()));
        out.Bytes(bytes.data(), bytes.size());
    }
    if (!exits.empty()) {
        ByteWriter chunk;
        chunk.U16(static_cast<unsigned>(exits.size()));
        for (size_t index : exits) {
            // The index is the entity's place in the whole list, not among the exits, so it stays
            // right only while Encode writes the entities in list order.
            chunk.U16(static_cast<unsigned>(index));
            String(chunk, map.entities[index].entrance,
                   "entity " + std::to_string(index) + "'s entrance");
        }
        std::vector<uint8_t> bytes = chunk.Take();
        Tag(out, MapExitEntrancesTag);
        out.U32(static_cast<uint32_t>(bytes.size()));
        out.Bytes(bytes.data(), bytes.size());
    }
}

std::vector<uint8_t> Encode(const MapData& map) {
    if (map.layers.size() > 255)
        Refuse("the map has " + std::to_string(map.layers.size()) + " layers, at most 255 fit");
    if (map.entities.size() > 65535)
        Refuse("the map has more than 65535 entities");
    if (!Fits16(map.startX) || !Fits16(map.startY))
        Refuse("the start point lies beyond 65535");
    if (map.startLayer < 0 || map.startLayer > 255 || map.startDirection < 0 ||
        map.startDirection > 7)
        Refuse("the start layer or direction does not fit");
    ByteWriter out;
    out.Text(".rmp");
    out.U16(1);
    out.U8(0);
    out.U8(static_cast<unsigned>(map.layers.size()));
    out.U8(0);
    out.U16(static_cast<unsigned>(map.entities.size()));
    out.U16(map.startX);
    out.U16(map.startY);
    out.U8(map.startLayer);
    out.U8(map.startDirection);
    out.U16(3);
    // Maps without options keep their header as it always was.
    if (map.centered) {
        // The header has reached byte 19 here (4+2+1+1+1+2+2+2+1+1+2), which is MapOptionsTagAt. A
        // field added or widened above would move the tag away from that place.
        for (char c : MapOptionsTag)
            out.U8(static_cast<uint8_t>(c));
        out.U8(MapOptionCentered);
    }
    // Pads by what was actually written: 237 zeros without options, 232 after the five option
    // bytes.
    out.Zeros(256 - out.Size());
    out.U16(0); // the tileset is embedded, not named
    String(out, map.music, "the music name");
    String(out, map.script, "the script name");

    int tileCount = static_cast<int>(map.tileset.tiles.size());
    for (const MapLayerData& layer : map.layers) {
        // The range tests come first, so a negative side never reaches the multiplication. A cell
        // list that does not match width times height is refused with the same message.
        if (!Fits16(layer.width) || !Fits16(layer.height) ||
            layer.cells.size() != static_cast<size_t>(layer.width) * layer.height)
            Refuse("layer '" + layer.name + "' is larger than 65535 tiles a side");
        out.U16(layer.width);
        out.U16(layer.height);
        // Stored inverted: 1 marks a hidden layer.
        out.U16(layer.visible ? 0 : 1);
        out.Zeros(8 + 16);
        String(out, layer.name, "the name of layer '" + layer.name + "'");
        for (size_t i = 0; i < layer.cells.size(); ++i) {
            int cell = layer.cells[i];
            // An empty tileset refuses every cell. In a layer 20 wide, a bad cell at index 45 is
            // reported as column 5, row 2. A width of 0 never reaches that division, because such
            // a layer has no cells.
            if (cell < 0 || cell >= tileCount)
                Refuse("layer '" + layer.name + "' column " + std::to_string(i % layer.width) +
                       " row " + std::to_string(i / layer.width) + " holds tile " +
                       std::to_string(cell) + ", not in the tileset");
            out.U16(cell);
        }
    }
    for (size_t i = 0; i < map.entities.size(); ++i)
        Entity(out, map.entities[i], i);
    Tileset(out, map.tileset);
    Extension(out, map);
    return out.Take();
}

} // namespace

Result<std::vector<uint8_t>> EncodeMap(const MapData& map) {
    // Only refusals become a Failure; other exceptions, such as running out of memory, pass
    // through to the caller.
    try {
        return Encode(map);
    } catch (const DoesNotFit& refusal) {
        return Failure{refusal.what};
    }
}

} // namespace talvex
