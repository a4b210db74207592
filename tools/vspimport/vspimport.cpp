// vspimport: converts a VSP tileset (a 6-bit palette and 16 × 16 tiles of
// palette indices, stored plain or run-length compressed) into an .rts
// tileset.
#include "VspReader.h"
#include "common/FileHandle.h"
#include "common/Tileset.h"
#include "tools/common/ToolMain.h"

#include <cstdio>

namespace talvex::tools {

namespace {

bool Import(const char* path, Tileset& tileset) {
    FilePtr file(std::fopen(path, "rb"));
    return file && ReadVsp(file.get(), tileset);
}

} // namespace

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::printf("Syntax: vspimport <vspfile> <rtsfile>\n");
        return 0;
    }
    Tileset tileset;
    if (!Import(argv[1], tileset)) {
        std::printf("Error: Could not import VSP '%s'\n", argv[1]);
        return 1;
    }
    if (!tileset.Save(argv[2])) {
        std::printf("Error: Could not save RTS '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}

} // namespace talvex::tools
