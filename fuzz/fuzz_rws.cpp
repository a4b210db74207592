// .rws window styles.
#include "FuzzFiles.h"
#include "graphics/WindowStyle.h"

using namespace talvex::fuzz;
using namespace talvex::graphics;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string storage;
    WindowStyle style;
    // The result is ignored because accepted and refused input end the run the same way.
    style.Load(MemoryFile(data, size, storage));
    return 0;
}
