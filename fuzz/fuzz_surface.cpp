// PNG, BMP and PCX pictures through Surface::Load.
#include "FuzzFiles.h"
#include "common/Surface.h"

using namespace talvex;
using namespace talvex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string storage;
    FilePtr file = MemoryFile(data, size, storage);
    Surface surface;
    if (file && surface.Load(file.get()) && !surface.Empty()) {
        // Touch the corners: a size that does not match the pixels shows here.
        volatile uint8_t sink = surface.At(0, 0).red;
        sink = surface.At(surface.Width() - 1, surface.Height() - 1).alpha;
        (void)sink;
    }
    return 0;
}
