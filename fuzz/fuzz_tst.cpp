// The .tst importer's reader.
#include "FuzzFiles.h"
#include "tools/tstimport/TstReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string storage;
    FilePtr file = MemoryFile(data, size, storage);
    Tileset tileset;
    if (file)
        ReadTst(file.get(), tileset);
    return 0;
}
