#pragma once
// The shape of a driver image, found once when it is made: per row the runs
// of opaque pixels (copied) and of partly transparent ones (blended); fully
// transparent pixels belong to no run and are skipped when drawing.
#include "common/Color.h"

#include <cstdint>
#include <vector>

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

struct PixelRuns {
    ImageShape shape = ImageShape::Unknown;
    // Row r's runs are runs[rowStart[r]] up to runs[rowStart[r + 1]], left to
    // right; only Mixed images have them.
    std::vector<uint32_t> rowStart;
    std::vector<PixelRun> runs;
};

// Classifies width × height pixels; leaves Unknown when memory runs out.
void ClassifyPixels(const RGBA* pixels, int width, int height, PixelRuns& out);
