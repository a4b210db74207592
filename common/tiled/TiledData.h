#pragma once
// Shared pieces of the two Tiled readers: layer data decoding (CSV,
// base64, zlib or gzip), file paths and the limits checked before
// anything is allocated.
#include "TiledImport.h"
#include "TiledModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::tiled {

// Layers above this many cells are refused before their data is decoded.
constexpr long long MaxLayerCells = 1LL << 24;
// Group layers nested deeper than this are refused.
constexpr int MaxGroupDepth = 64;

// What a group passes on to the layers inside it.
struct LayerLook {
    bool visible = true;
    double opacity = 1;
    TiledTint tint;
    double offsetX = 0, offsetY = 0;
};
// `parent` combined with a layer's own visibility, opacity, tint colour
// ("#rrggbb" or "#aarrggbb", empty for none) and offset; false when the
// tint colour is not one.
bool CombineLook(const LayerLook& parent, bool visible, double opacity, const std::string& tint,
                 double offsetX, double offsetY, LayerLook& out);
void ApplyLook(const LayerLook& look, TiledLayer& layer);

// Each failure says what is wrong with the layer ("is 70000x1 tiles; ...").
Result<void> LayerSizeAllowed(long long width, long long height);
// The layer's `expected` tile numbers.
Result<std::vector<uint32_t>> DecodeBase64Gids(const std::string& text,
                                               const std::string& compression, size_t expected);
Result<std::vector<uint32_t>> DecodeCsvGids(const std::string& text, size_t expected);
// '/'-separated path with "." and "name/.." taken out; ".." that climbs
// above the start stays (above "/" it is dropped).
std::string NormalisePath(const std::string& path);
// `relative` resolved against the directory of `file` and normalised.
std::string ResolvePath(const std::string& file, const std::string& relative);
bool ReadTextFile(TiledFiles& files, const std::string& path, std::string& text);

} // namespace talvex::tiled
