// tstimport: converts a .tst tileset (16 × 16 tiles stored column by column,
// in RGB bytes or VGA palette indices) into an .rts tileset.
#include "TstReader.h"
#include "common/FileHandle.h"
#include "common/Tileset.h"
#include "tools/common/ToolMain.h"

#include <cstdio>

namespace talvex::tools {

namespace {

bool Import(const char* path, Tileset& tileset) {
    FilePtr file(std::fopen(path, "rb"));
    return file && ReadTst(file.get(), tileset);
}

} // namespace

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::printf("tstimport <infile.tst> <outfile.rts>\n");
        return 1;
    }
    Tileset tileset;
    if (!Import(argv[1], tileset)) {
        std::printf("Error:  Could not not import file '%s'\n", argv[1]);
        return 1;
    }
    if (!tileset.Save(argv[2])) {
        std::printf("Error:  Could not save file '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}

} // namespace talvex::tools
