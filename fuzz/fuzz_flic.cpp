// FLIC animations: open, then decode a number of frames (past the ring
// frame when the file is short), rendering the small ones to RGBA.
#include "FuzzFiles.h"
#include "graphics/FlicAnimation.h"

#include <vector>

using namespace talvex;
using namespace talvex::fuzz;
using namespace talvex::graphics;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string storage;
    FlicAnimation flic;
    if (!flic.Open(MemoryFile(data, size, storage)))
        return 0;
    size_t pixels = static_cast<size_t>(flic.Width()) * flic.Height();
    std::vector<RGBA> buffer;
    if (pixels <= (1u << 20))
        buffer.resize(pixels);
    for (int frame = 0; frame < 12; ++frame) {
        bool ok = buffer.empty() ? flic.DecodeNextFrame() : flic.RenderNextFrame(buffer.data());
        if (!ok)
            break;
    }
    return 0;
}
