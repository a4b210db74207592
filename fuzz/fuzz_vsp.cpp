// The VSP importer's reader. The tile count is clamped to 64 in the copy
// handed over: a file that promises 65535 tiles (every file shorter than
// the header does, as bytes past the end read as 255) is read the same way,
// only a thousand times slower. A header cut short is padded with the 255s
// the reader would have seen.
#include "FuzzFiles.h"
#include "tools/vspimport/VspReader.h"

#include <vector>

using namespace talvex;
using namespace talvex::fuzz;
using namespace talvex::tools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t CountAt = 2 + 768;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() < CountAt + 2)
        bytes.resize(CountAt + 2, 255);
    if ((bytes[CountAt] | bytes[CountAt + 1] << 8) > 64) {
        bytes[CountAt] = 64;
        bytes[CountAt + 1] = 0;
    }
    std::string storage;
    FilePtr file = MemoryFile(bytes.data(), bytes.size(), storage);
    Tileset tileset;
    if (file)
        ReadVsp(file.get(), tileset);
    return 0;
}
