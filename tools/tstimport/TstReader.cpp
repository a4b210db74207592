/*
 * Decodes a tileset from a copy of the input held in memory. Three 16-bit words, low byte first,
 * give version, tile count and pixel type; they alone decide whether the input is accepted. The
 * type then sets how many bytes a pixel takes, and one running offset walks through the pixels of
 * all tiles.
 */
#include "TstReader.h"

#include "tools/common/VgaPalette.h"

#include <cstdint>
#include <vector>

namespace talvex::tools {

namespace {

constexpr int TstVersion = 20;
constexpr int TileSide = 16;
constexpr int TilePixels = TileSide * TileSide;

// The whole input, kept to what the largest possible tileset can use.
std::vector<uint8_t> ReadInput(std::FILE* file) {
    // The count is a 16-bit word and a pixel takes at most 3 bytes, so 6 + 65535 * 256 * 3 =
    // 50330886 bytes is the most that can be used.
    constexpr size_t Limit = 6 + 65535ull * TilePixels * 3;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got;
    while (bytes.size() < Limit && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > Limit)
        bytes.resize(Limit);
    return bytes;
}

} // namespace

bool ReadTst(std::FILE* file, Tileset& tileset) {
    std::vector<uint8_t> bytes = ReadInput(file);
    if (bytes.size() < 6)
        return false;
    unsigned version = bytes[0] | (bytes[1] << 8);
    unsigned count = bytes[2] | (bytes[3] << 8);
    unsigned type = bytes[4] | (bytes[5] << 8);
    // Size 0 marks an unknown type. The refusal comes before SetTileCount, so `tileset` is
    // unchanged when the result is false.
    int pixelSize = type == 2 ? 3 : (type == 4 || type == 6) ? 1 : 0;
    if (version != TstVersion || pixelSize == 0)
        return false;

    tileset.SetTileCount(static_cast<int>(count));
    size_t at = 6;
    for (unsigned t = 0; t < count; ++t) {
        Tile& tile = tileset.TileAt(static_cast<int>(t));
        // Stored column by column; pixels the file does not reach stay opaque black.
        for (int x = 0; x < TileSide; ++x) {
            for (int y = 0; y < TileSide; ++y, at += pixelSize) {
                if (at + pixelSize > bytes.size())
                    continue;
                const uint8_t* p = &bytes[at];
                RGBA& pixel = tile.At(x, y);
                if (pixelSize == 3) {
                    // The colour 0,1,2 means transparent in RGB data; index 255 does so in palette
                    // data.
                    bool key = p[0] == 0 && p[1] == 1 && p[2] == 2;
                    pixel = RGBA{p[0], p[1], p[2], static_cast<uint8_t>(key ? 0 : 255)};
                } else {
                    pixel = VgaDefaultPalette[p[0]];
                    if (p[0] == 255)
                        pixel.alpha = 0;
                }
            }
        }
    }
    return true;
}

} // namespace talvex::tools
