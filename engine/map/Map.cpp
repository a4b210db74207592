/*
 * Turns the bytes of an .rmp file into a Map, then looks up and changes its tiles, cells and
 * layers. The file is walked strictly in order (header, names, layers, entities, tileset,
 * extension block), each step going on where the one before stopped, and a false from a step
 * refuses the whole map. Read fills a separate Map, takes it over once it is complete, then
 * derives the blank and opaque flags and starts the animation; Load adds the driver images. Flags
 * and images are stored in tileset order, so one tile index serves them all.
 */
#include "map/Map.h"

#include "common/FormatReader.h"
#include "common/MapExtension.h"
#include "common/MapWriter.h"

#include <cstring>

namespace talvex::map {

namespace {

// Sizes in bytes of the fixed parts of the file. They also serve as the least space a layer or
// entity can take when a count is checked before anything is read.
constexpr size_t HeaderSize = 256;
constexpr size_t LayerRecordSize = 30;
constexpr size_t EntityHeaderSize = 16;

// The three words between an exit's destination and its fade time, and the
// bytes between a person's movement and its script, are not used.
bool ReadExit(FormatReader& reader, const EntityPlace& place, std::unique_ptr<MapEntity>& entity) {
    std::string destination;
    uint16_t fadeTime = 0;
    if (!reader.ReadString(destination) || !reader.Skip(6) || !reader.ReadU16(fadeTime))
        return false;
    entity = std::make_unique<ExitEntity>(place, std::move(destination), fadeTime);
    return true;
}

bool ReadPerson(FormatReader& reader, const EntityPlace& place,
                std::unique_ptr<MapEntity>& entity) {
    std::string name, spriteset, script;
    uint8_t movement = 0;
    if (!reader.ReadString(name) || !reader.ReadString(spriteset) || !reader.ReadU8(movement) ||
        !reader.Skip(6) || !reader.ReadString(script) || !reader.Skip(16))
        return false;
    entity = std::make_unique<PersonEntity>(place, std::move(name), std::move(spriteset), movement,
                                            std::move(script));
    return true;
}

bool ReadTrigger(FormatReader& reader, const EntityPlace& place,
                 std::unique_ptr<MapEntity>& entity) {
    std::string function;
    if (!reader.ReadString(function))
        return false;
    entity = std::make_unique<TriggerEntity>(place, std::move(function));
    return true;
}

bool ReadDoodad(FormatReader& reader, const EntityPlace& place,
                std::unique_ptr<MapEntity>& entity) {
    std::string spriteset, function;
    uint8_t obstructive = 0;
    uint8_t activation = 0;
    if (!reader.ReadString(spriteset) || !reader.ReadString(function) ||
        !reader.ReadU8(obstructive) || !reader.ReadU8(activation) || !reader.Skip(14))
        return false;
    entity = std::make_unique<DoodadEntity>(place, std::move(spriteset), std::move(function),
                                            obstructive != 0, activation);
    return true;
}

// Reads one entity; `entity` stays empty for an unknown type.
bool ReadEntity(FormatReader& reader, std::unique_ptr<MapEntity>& entity) {
    uint8_t header[EntityHeaderSize];
    if (!reader.Read(header, sizeof header))
        return false;
    // The place is the first three words and the type the fourth; the other eight bytes of the
    // header are read to get past them but not used.
    const EntityPlace place{ReadLe16(header), ReadLe16(header + 2), ReadLe16(header + 4)};
    switch (ReadLe16(header + 6)) {
    case 0:
        return ReadExit(reader, place, entity);
    case 1:
        return ReadPerson(reader, place, entity);
    case 2:
        return ReadTrigger(reader, place, entity);
    case 3:
        return ReadDoodad(reader, place, entity);
    default:
        // Not an error: only the 16 header bytes have been taken, and reading goes on right behind
        // them.
        return true;
    }
}

bool ReadLayer(FormatReader& reader, MapLayer& layer) {
    uint8_t record[LayerRecordSize];
    std::string name;
    if (!reader.Read(record, sizeof record) || !reader.ReadString(name))
        return false;
    const int32_t width = ReadLe16(record);
    const int32_t height = ReadLe16(record + 2);
    std::array<int8_t, 8> pairs;
    for (int i = 0; i < 8; ++i)
        pairs[static_cast<size_t>(i)] = static_cast<int8_t>(record[6 + i]);
    // Multiplied in 64 bits because two 16-bit sizes can exceed an int: 65535 × 65535 is
    // 4294836225. The count is checked before the vectors are sized, so a refused one allocates
    // nothing.
    uint64_t cellCount = static_cast<uint64_t>(width) * height;
    if (!reader.CanHold(cellCount, 2))
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(cellCount) * 2);
    if (!reader.Read(bytes.data(), bytes.size()))
        return false;
    std::vector<int32_t> cells(static_cast<size_t>(cellCount));
    // Cells are two-byte little-endian words in the file and are widened to 32 bits here.
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = ReadLe16(&bytes[i * 2]);
    // The word at offset 4 hides the layer when it is not 0. Of the 30-byte record, the bytes from
    // 14 on are not used.
    layer = MapLayer(std::move(name), width, height, std::move(cells), pairs,
                     ReadLe16(record + 4) == 0);
    return true;
}

} // namespace

MapLayer::MapLayer(std::string name, int32_t width, int32_t height, std::vector<int32_t> cells,
                   const std::array<int8_t, 8>& pairs, bool visible)
    : name_(std::move(name)), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      cells_(std::move(cells)), pairs_(pairs), visible_(visible) {
    // Uses the members, already raised to at least 0, and not the parameters. With the size fixed
    // here, Contains alone is enough to make a cell index valid.
    cells_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

bool Map::Load(FilePtr file, ImageMaker& images) {
    if (!Read(std::move(file)))
        return false;
    MakeTileImages(images);
    return true;
}

// Replacing the old content also gives its tile images back, so the maker of those images must
// still exist when a map is read again.
bool Map::Read(FilePtr file) {
    // Reading into a fresh Map keeps a half-read file, or leftovers of an earlier map, from
    // showing in this one.
    Map next;
    bool ok = file && next.ReadContent(file.get());
    file.reset();
    // This also turns away a map whose tileset is only named: ReadContent succeeds for it but
    // leaves the tileset empty.
    if (!ok || next.tileset_.TileCount() == 0) {
        *this = Map();
        return false;
    }
    *this = std::move(next);
    // Both flag vectors are empty here, since ReadContent never fills them, so each push lands at
    // the index of its tile.
    for (int i = 0; i < tileset_.TileCount(); ++i) {
        const Tile& tile = tileset_.TileAt(i);
        bool blank = true;
        for (int p = 0; p < tile.Width() * tile.Height() && blank; ++p)
            blank = tile.Pixels()[p].alpha == 0;
        tileBlank_.push_back(blank);
        // Opaque tiles hide the cells beneath them only when they fill their
        // cell exactly.
        bool opaque =
            tile.Width() == tileset_.TileWidth() && tile.Height() == tileset_.TileHeight();
        for (int p = 0; p < tile.Width() * tile.Height() && opaque; ++p)
            opaque = tile.Pixels()[p].alpha == 255;
        // A tile can be neither blank nor opaque: one pixel of alpha 254 among pixels of 255
        // clears both flags.
        tileOpaque_.push_back(opaque);
    }
    // Started only now because it needs the layers and tileset in their final place, after the
    // move from the temporary map.
    animation_.Start(layers_, tileset_);
    return true;
}

bool Map::ReadContent(std::FILE* file) {
    FormatReader reader(file);
    uint8_t header[HeaderSize];
    if (!reader.Read(header, sizeof header))
        return false;
    // Checked before any other header field is used, so a file of another kind is refused without
    // reading further.
    if (std::memcmp(header, ".rmp", 4) != 0 || ReadLe16(header + 4) != 1 ||
        ReadLe16(header + 17) != 3)
        return false;
    int layerCount = header[7];
    int entityCount = ReadLe16(header + 9);
    startX_ = ReadLe16(header + 11);
    startY_ = ReadLe16(header + 13);
    startLayer_ = header[15];
    startDirection_ = header[16];
    // The option byte counts only behind its tag; without the tag those header bytes may hold
    // anything, and the map is not centred.
    centersSmallMap_ = std::memcmp(header + MapOptionsTagAt, MapOptionsTag, 4) == 0 &&
                       (header[MapOptionsTagAt + 4] & MapOptionCentered);

    std::string tilesetName;
    if (!reader.ReadString(tilesetName) || !reader.ReadString(musicName_) ||
        !reader.ReadString(scriptName_))
        return false;

    // A layer is counted as at least 32 bytes, its record and two more, so 3 layers need room for
    // 96. This comes before the resize so that a false count does not create layers.
    if (!reader.CanHold(layerCount, LayerRecordSize + 2))
        return false;
    layers_.resize(static_cast<size_t>(layerCount));
    for (MapLayer& layer : layers_) {
        if (!ReadLayer(reader, layer))
            return false;
    }

    // Only the header is counted for each entity, because one of unknown type takes no more than
    // that.
    if (!reader.CanHold(entityCount, EntityHeaderSize))
        return false;
    // Entities as the file counts them (null for a type that makes none),
    // for the extension block.
    std::vector<MapEntity*> byFileIndex;
    for (int i = 0; i < entityCount; ++i) {
        std::unique_ptr<MapEntity> entity;
        if (!ReadEntity(reader, entity))
            return false;
        // Taken before the move below empties the pointer. It stays valid as entities_ grows,
        // since the vector moves the owners and not the entities. With types 0, 9 and 1 in the
        // file, this list holds exit, null and person while entities_ holds two, so file index 2
        // is entities_[1].
        byFileIndex.push_back(entity.get());
        if (entity)
            entities_.push_back(std::move(entity));
    }

    // Only a tileset stored in the map is read; one named by file leaves the
    // map without tiles.
    if (!tilesetName.empty()) {
        tileset_.Clear();
        return true;
    }
    // Both calls continue on the same file, so the tileset has to be read first for the extension
    // block to be found behind it.
    return tileset_.Load(file) && ReadExtension(file, byFileIndex);
}

// What follows the tileset is the extension block when it starts with its
// magic and version; anything else there is not read, as the format's own
// readers read nothing there. A block that is there but broken refuses
// the map.
bool Map::ReadExtension(std::FILE* file, const std::vector<MapEntity*>& byFileIndex) {
    FormatReader reader(file);
    uint8_t magic[4];
    uint16_t version = 0;
    if (!reader.Read(magic, sizeof magic) ||
        std::memcmp(magic, MapExtensionMagic, sizeof magic) != 0 || !reader.ReadU16(version) ||
        version != MapExtensionVersion)
        return true;
    // A chunk is a four-byte tag, a 32-bit length and its content. One with a tag not handled
    // below is skipped whole, so it does not stop the map from loading.
    while (reader.Left() > 0 && reader.Left() != UINT64_MAX) {
        uint8_t chunk[8];
        if (!reader.Read(chunk, sizeof chunk))
            return false;
        // The low word comes first: words 16 and 1 give 16 + 65536 = 65552.
        const uint64_t length = ReadLe16(chunk + 4) | uint64_t{ReadLe16(chunk + 6)} << 16;
        if (length > reader.Left())
            return false;
        // Cannot wrap, as the length was just compared with what is left. With 100 bytes left and
        // a length of 30, end is 70; if the content read takes 12, 88 are left and 18 are skipped,
        // but if it takes 35, only 65 are left and the map is refused.
        const uint64_t end = reader.Left() - length; // what is left after the chunk
        uint16_t count = 0;
        if (std::memcmp(chunk, MapEntrancesTag, 4) == 0) {
            if (!reader.ReadU16(count))
                return false;
            // The layer can be checked here because all layers were read before the extension
            // block. One bad entrance refuses the map.
            for (int i = 0; i < count; ++i) {
                MapEntrance entrance;
                uint16_t x = 0, y = 0;
                uint8_t layer = 0, direction = 0;
                if (!reader.ReadString(entrance.name) || !reader.ReadU16(x) || !reader.ReadU16(y) ||
                    !reader.ReadU8(layer) || !reader.ReadU8(direction) || !IsValidLayer(layer) ||
                    direction > 7)
                    return false;
                entrance.x = x;
                entrance.y = y;
                entrance.layer = layer;
                entrance.direction = direction;
                entrances_.push_back(std::move(entrance));
            }
        } else if (std::memcmp(chunk, MapExitEntrancesTag, 4) == 0) {
            if (!reader.ReadU16(count))
                return false;
            for (int i = 0; i < count; ++i) {
                // Counts entities as the file does, including those of unknown type, so it must
                // not be used on entities_.
                uint16_t index = 0;
                std::string name;
                if (!reader.ReadU16(index) || !reader.ReadString(name) ||
                    index >= byFileIndex.size() || !byFileIndex[index] ||
                    byFileIndex[index]->Kind() != EntityKind::Exit)
                    return false;
                // The cast is valid because the kind was checked just above.
                static_cast<ExitEntity*>(byFileIndex[index])->SetEntrance(std::move(name));
            }
        }
        // A chunk read past its length is broken; the rest of one is skipped.
        if (reader.Left() < end || !reader.Skip(static_cast<size_t>(reader.Left() - end)))
            return false;
    }
    return true;
}

// The result points into entrances_, so it must not be kept across another Load or Read.
const MapEntrance* Map::FindEntrance(const std::string& name) const {
    for (const MapEntrance& entrance : entrances_)
        if (entrance.name == name)
            return &entrance;
    return nullptr;
}

// Clearing first gives earlier images back to their maker. An empty handle is still stored when no
// image could be made, which keeps the later tiles at their own index.
void Map::MakeTileImages(ImageMaker& images) {
    tileImages_.clear();
    for (int i = 0; i < tileset_.TileCount(); ++i) {
        const Tile& tile = tileset_.TileAt(i);
        tileImages_.push_back(images.MakeImage(tile.Width(), tile.Height(), tile.Pixels()));
    }
}

video::Image Map::TileImage(int tile) const {
    if (tile < 0 || static_cast<size_t>(tile) >= tileImages_.size())
        return nullptr;
    return tileImages_[static_cast<size_t>(tile)].get();
}

bool Map::IsTileBlank(int tile) const {
    if (tile < 0 || static_cast<size_t>(tile) >= tileBlank_.size())
        return true;
    return tileBlank_[static_cast<size_t>(tile)];
}

// The tile number itself is not checked; one outside the tileset counts as blank and has no image.
void Map::SetCell(int layer, int x, int y, int32_t tile) {
    if (!IsValidLayer(layer) || !Layer(layer).Contains(x, y))
        return;
    MapLayer& target = layers_[static_cast<size_t>(layer)];
    // Cells are numbered row by row: in a layer 20 wide, cell (3, 2) is 2 × 20 + 3 = 43. Sizes
    // come from 16-bit words, so the index also fits the 32 bits the animation takes.
    size_t cell = static_cast<size_t>(y) * target.Width() + x;
    target.SetCellAt(cell, tile);
    // Without this call the animation would go on following the tile that was there before.
    animation_.CellChanged(static_cast<size_t>(layer), static_cast<uint32_t>(cell), tile, tileset_);
}

bool Map::IsLayerVisible(int layer) const {
    return IsValidLayer(layer) && Layer(layer).IsVisible();
}

void Map::SetLayerVisible(int layer, bool visible) {
    if (IsValidLayer(layer))
        layers_[static_cast<size_t>(layer)].SetVisible(visible);
}

int32_t Map::Countdown(int layer, int x, int y) const {
    if (!IsValidLayer(layer) || !Layer(layer).Contains(x, y))
        return 0;
    // The index must be formed as in SetCell, or the countdown would belong to another cell.
    return animation_.Countdown(static_cast<size_t>(layer),
                                static_cast<size_t>(y) * Layer(layer).Width() + x);
}

void Map::UpdateTileAnimation() {
    // Moves on by one step per call and reads no clock, so the caller sets the pace.
    animation_.Step(tileset_);
}

} // namespace talvex::map
