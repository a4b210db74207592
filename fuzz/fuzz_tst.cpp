// The .tst importer's reader. The tile count is clamped to 64 in the copy
// handed over: every tile is read by the same loop, so a file that
// promises 65535 tiles covers nothing more, only builds a thousand times
// as many; random counts made most inputs take that long.
#include "FuzzFiles.h"
#include "tools/tstimport/TstReader.h"

#include <vector>

using namespace talvex;
using namespace talvex::fuzz;
using namespace talvex::tools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t CountAt = 2;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= CountAt + 2 && (bytes[CountAt] | bytes[CountAt + 1] << 8) > 64) {
        bytes[CountAt] = 64;
        bytes[CountAt + 1] = 0;
    }
    std::string storage;
    FilePtr file = MemoryFile(bytes.data(), bytes.size(), storage);
    Tileset tileset;
    if (file)
        ReadTst(file.get(), tileset);
    return 0;
}
