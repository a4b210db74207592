#pragma once
// Shared pieces of the two Tiled readers: layer data decoding (CSV,
// base64, zlib or gzip), file paths and the limits checked before
// anything is allocated.
#include "TiledImport.h"

#include <cstdint>
#include <string>
#include <vector>

// Layers above this many cells are refused before their data is decoded.
constexpr long long MaxLayerCells = 1LL << 24;
// Group layers nested deeper than this are refused.
constexpr int MaxGroupDepth = 64;

bool LayerSizeAllowed(long long width, long long height, std::string& error);
bool DecodeBase64Gids(const std::string& text, const std::string& compression, size_t expected,
                      std::vector<uint32_t>& gids, std::string& error);
bool DecodeCsvGids(const std::string& text, size_t expected, std::vector<uint32_t>& gids,
                   std::string& error);
// '/'-separated path with "." and "name/.." taken out; ".." that climbs
// above the start stays (above "/" it is dropped).
std::string NormalisePath(const std::string& path);
// `relative` resolved against the directory of `file` and normalised.
std::string ResolvePath(const std::string& file, const std::string& relative);
bool ReadTextFile(TiledFiles& files, const std::string& path, std::string& text);
