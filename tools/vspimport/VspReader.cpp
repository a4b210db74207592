/*
 * Decodes a tileset stream from front to back: a 16-bit version, 256 palette triplets, a 16-bit
 * tile count, then palette indices, plain or packed in runs. ReadVsp draws every value through
 * Input, whose end flag stays set once raised, and unpacks all indices into one buffer before it
 * sizes the tileset and colors the pixels. The order of the reads is the file's layout, so none
 * can be moved.
 */
#include "VspReader.h"

#include <cstdint>
#include <vector>

namespace talvex::tools {

namespace {

constexpr int TileSide = 16;
constexpr size_t TilePixels = TileSide * TileSide;
constexpr unsigned PlainVersion = 2;
constexpr uint8_t RunMarker = 255;

// Reads the input a byte at a time; every byte past its end reads as 255.
class Input {
public:
    explicit Input(std::FILE* file) : file_(file) {}
    uint8_t Byte() {
        int c = std::getc(file_);
        if (c == EOF) {
            ended_ = true;
            return 255;
        }
        // c stays an int up to here so that a real byte of 255 can be told from EOF.
        return static_cast<uint8_t>(c);
    }
    unsigned U16() {
        // Read in a statement of its own because the operands of | have no fixed order; bytes 34
        // 12 (hex) give 0x1234.
        unsigned low = Byte();
        return low | (Byte() << 8);
    }
    bool Ended() const { return ended_; }

private:
    std::FILE* file_;
    bool ended_ = false;
};

} // namespace

bool ReadVsp(std::FILE* file, Tileset& tileset) {
    Input in(file);
    unsigned version = in.U16();
    uint8_t palette[256][3];
    for (auto& entry : palette)
        for (uint8_t& component : entry)
            component = in.Byte();
    unsigned count = in.U16();
    // Bytes past the end read as 255, which would make a file shorter than
    // its header a palette of 255s and 65535 tiles.
    if (in.Ended())
        return false;

    std::vector<uint8_t> indices(count * TilePixels);
    if (version == PlainVersion) {
        for (uint8_t& index : indices)
            index = in.Byte();
    } else {
        // Four bytes stand before the packed indices and are only stepped over.
        for (int i = 0; i < 4; ++i)
            in.Byte();
        size_t filled = 0;
        while (filled < indices.size()) {
            uint8_t value = in.Byte();
            // A run is marker, length, value: 255 3 7 stores 7 7 7, and a single 255 has to be
            // packed as 255 1 255. Past the end, the 255 is stored as a plain value, so the loop
            // still advances and finishes.
            if (value != RunMarker || in.Ended()) {
                indices[filled++] = value;
                continue;
            }
            size_t run = in.Byte();
            value = in.Byte();
            for (; run > 0 && filled < indices.size(); --run) // cut at the end of the last tile
                indices[filled++] = value;
        }
    }

    tileset.SetTileCount(static_cast<int>(count));
    for (unsigned t = 0; t < count; ++t) {
        Tile& tile = tileset.TileAt(static_cast<int>(t));
        const uint8_t* source = &indices[t * TilePixels];
        for (int y = 0; y < TileSide; ++y) {
            for (int x = 0; x < TileSide; ++x) {
                uint8_t index = source[y * TileSide + x];
                const uint8_t* c = palette[index];
                // Index 0 is transparent whatever its palette entry holds. Times 4 takes a 6-bit
                // component to 8 bits, so 63 becomes 252.
                tile.At(x, y) = index == 0 ? RGBA{0, 0, 0, 0}
                                           : RGBA{static_cast<uint8_t>(c[0] * 4),
                                                  static_cast<uint8_t>(c[1] * 4),
                                                  static_cast<uint8_t>(c[2] * 4), 255};
            }
        }
    }
    return true;
}

} // namespace talvex::tools
