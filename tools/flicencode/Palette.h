#pragma once
// Chooses one 256-colour palette for a whole sequence of frames and maps
// every frame onto it. Sequences of at most 256 colours keep them exactly;
// others are quantised with libimagequant, without dithering, so that still
// areas stay still from frame to frame.
#include "common/Color.h"
#include "common/FlicWriter.h"
#include "common/Result.h"

#include <string>
#include <vector>

namespace talvex::tools {

struct RgbFrame {
    int width = 0;
    int height = 0;
    std::vector<RGBA> pixels; // opaque: alpha already flattened onto black
};

// One palette for all the frames and each frame's pixels as indices into it.
struct QuantizedFrames {
    FlicPalette palette;
    std::vector<std::vector<uint8_t>> indices;
};

// A failure says where the quantiser gave up.
Result<QuantizedFrames> QuantizeFrames(const std::vector<RgbFrame>& frames);

} // namespace talvex::tools
