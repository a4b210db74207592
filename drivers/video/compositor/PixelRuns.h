#pragma once
// The shape of a driver image, found once when it is made: per row the runs
// of opaque pixels (copied) and of partly transparent ones (blended); fully
// transparent pixels belong to no run and are skipped when drawing.
#include "common/Color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvex::drivers {

enum class ImageShape : uint8_t {
    Unknown,     // not classified (locked, or classification ran out of memory)
    Opaque,      // every pixel has alpha 255
    Transparent, // every pixel has alpha 0
    Mixed,       // see the runs
};

struct PixelRun {
    int32_t start = 0;
    int32_t length = 0;
    bool opaque = false; // else blended
};

// What drawing does with eight pixels of a row (fewer at the end of a row
// whose width is no multiple of eight) when the whole row is drawn.
enum class ChunkKind : uint8_t {
    Skip,   // all transparent
    Copy,   // all opaque
    Select, // each either opaque or transparent
    Blend,  // some partly transparent
};
constexpr int ChunkPixels = 8;

struct PixelRuns {
    ImageShape shape = ImageShape::Unknown;
    // Row r's runs are runs[rowStart[r]] up to runs[rowStart[r + 1]], left to
    // right; only Mixed images have them.
    std::vector<uint32_t> rowStart;
    std::vector<PixelRun> runs;
    // Mixed images: row r's chunks are chunks[r * chunksPerRow] onwards. Blits
    // that draw whole rows use them; clipped columns need the runs.
    std::vector<ChunkKind> chunks;
    size_t chunksPerRow = 0;
    // Empty, or PreparedWords per chunk made by the kernels' prepareBlend
    // (see PixelKernels), in the order of `chunks`.
    std::vector<uint16_t> prepared;
};

// Classifies width × height pixels; leaves Unknown when memory runs out.
void ClassifyPixels(const RGBA* pixels, int width, int height, PixelRuns& out);

} // namespace talvex::drivers
