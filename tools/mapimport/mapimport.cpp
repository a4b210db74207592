// mapimport: converts a Tiled map (JSON or TMX) into an .rmp map with its
// tileset embedded.
#include "common/OutputFile.h"
#include "common/tiled/TiledImport.h"
#include "tools/common/CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const Tool = "mapimport";

void PrintHelp() {
    std::printf(
        "Usage: mapimport [options] MAP.tmj|MAP.json|MAP.tmx OUTPUT.rmp\n"
        "\n"
        "Converts an orthogonal Tiled map with one image-based tileset into a map file\n"
        "with the tileset embedded.\n"
        "\n"
        "  Tile layers        become layers, with their names and visibility.\n"
        "  Tile animations    become animation chains (durations in milliseconds).\n"
        "  Tile collision     rectangles, or a bool tile property 'obstruct' for the whole\n"
        "                     tile, become the tile's obstruction.\n"
        "  Object layers      give entities on the tile layer below them, by class:\n"
        "                       exit     destination, fade (ms)\n"
        "                       person   name (or the object's name), spriteset,\n"
        "                                movement (none, random, repeated or a number),\n"
        "                                talk (map-script function run when talked to)\n"
        "                       trigger  function\n"
        "                       doodad   spriteset, function, obstructive (bool),\n"
        "                                activation (talk, touch or a number)\n"
        "                       start    direction (north ... northwest or 0-7)\n"
        "                     Points stand where they are, shapes at their centre.\n"
        "  Map properties     music, script.\n"
        "  Empty cells        show a transparent tile added at the end of the tileset.\n"
        "\n"
        "Refused: several tilesets, flipped tiles, more than 255 tile layers, positions\n"
        "beyond 65535. Other object classes and image layers are left out with a warning.\n"
        "\n"
        "Options:\n"
        "  --quiet   do not print warnings\n"
        "  --help    show this text\n");
}

} // namespace

int main(int argc, char** argv) {
    tool::Arguments args(argc, argv);
    bool quiet = false;
    std::vector<std::string> plain;
    while (!args.Done()) {
        std::string arg = args.Next();
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return tool::UsageError(Tool, "unknown option " + arg);
        } else {
            plain.push_back(arg);
        }
    }
    if (plain.size() != 2)
        return tool::UsageError(Tool, "give a Tiled map and the .rmp file to write");
    const std::string& input = plain[0];
    const std::string& output = plain[1];

    DiskTiledFiles files;
    TiledImportOptions options;
    std::vector<uint8_t> bytes;
    std::vector<std::string> warnings;
    std::string error;
    if (!ImportTiledMap(input, files, options, bytes, warnings, error))
        return tool::Fail(Tool, input, error);
    if (!quiet)
        for (const std::string& warning : warnings)
            std::fprintf(stderr, "%s: %s: warning: %s\n", Tool, input.c_str(), warning.c_str());
    if (!WriteWholeFile(output, bytes))
        return tool::Fail(Tool, output, "cannot be written");
    return 0;
}
