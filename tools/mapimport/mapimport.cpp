// mapimport: converts a Tiled map (JSON or TMX) into an .rmp map with its
// tileset embedded.
#include "common/tiled/TiledImport.h"
#include "tools/common/CommandLine.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/ToolMain.h"

#include <cstdio>
#include <string>
#include <vector>

namespace talvex::tools {

namespace {

// Runs a conversion in four stages: read the command line, build the whole map file in memory,
// report warnings, then write the result. Run drives all of it, and PrintHelp is handed to the
// command-line parser as the text for --help. Nothing is written until the import has succeeded,
// so an input that is refused leaves the output path alone. Each stage that fails ends the run
// with its own exit status.
const char* const Tool = "mapimport";

void PrintHelp() {
    // The help text is itself the printf format, so a percent sign added to it would have to be
    // doubled.
    std::printf(
        "Usage: mapimport [options] MAP.tmj|MAP.json|MAP.tmx OUTPUT.rmp\n"
        "\n"
        "Converts an orthogonal Tiled map (TMX or JSON, Tiled 1.0 and later) into a map\n"
        "file with its tileset embedded.\n"
        "\n"
        "Imported:\n"
        "  Tile layers        become layers, with their names and visibility (a hidden\n"
        "                     group hides its layers).\n"
        "  Tilesets           every tileset of the map's tile size, cut from one image\n"
        "                     (embedded, .tsx or .tsj), merged into the map's one tileset.\n"
        "  Tile animations    become animation chains (durations in milliseconds).\n"
        "  Tile collision     rectangles (other shapes by their bounding box), or a bool\n"
        "                     tile property 'obstruct' for the whole tile, become the\n"
        "                     tile's obstruction.\n"
        "  Object layers      give entities on the tile layer below them, by class:\n"
        "                       exit     destination, fade (ms), entrance (optional)\n"
        "                       person   name (or the object's name), spriteset,\n"
        "                                movement (none, random, repeated or a number),\n"
        "                                talk (map-script function run when talked to)\n"
        "                       trigger  function\n"
        "                       doodad   spriteset, function, obstructive (bool),\n"
        "                                activation (talk, touch or a number)\n"
        "                       start    direction (north ... northwest or 0-7)\n"
        "                       entrance name (or the object's name), direction;\n"
        "                                kept after the tileset (see docs/tools.md)\n"
        "                     Points stand where they are, shapes at their centre.\n"
        "  Map properties     music, script.\n"
        "\n"
        "Baked into copies of tiles added to the tileset (one per tile and look):\n"
        "  flipped and turned cells (with their obstruction and every animation frame),\n"
        "  layer opacity (alpha x opacity, rounded) and tint colour, of groups too.\n"
        "  Empty cells show a transparent tile added at the end of the tileset.\n"
        "\n"
        "Left out with a warning: objects of other classes; objects that cannot be\n"
        "written (a missing or wrong property, a position beyond 0-65535, a second start\n"
        "point, no tile layer below); image layers; layer and tileset offsets; tilesets\n"
        "no cell uses that could not be merged.\n"
        "\n"
        "Refused: maps that are not orthogonal or are infinite, a cell showing a tile of an\n"
        "image-collection tileset or of another tile size, a quarter turn of tiles that\n"
        "are not square, more than 255 tile layers or 65534 tiles, animations that share a\n"
        "frame with different successors.\n"
        "\n"
        "Options:\n"
        "  --strict  refuse objects that cannot be written instead of leaving them out\n"
        "  --quiet   do not print warnings\n"
        "  --help    show this text\n");
}

} // namespace

// Returns the exit status. The option handlers below capture local variables by reference, so
// those variables have to outlive the call to Parse.
int Run(int argc, char** argv) {
    bool quiet = false;
    tiled::TiledImportOptions options;
    CommandLine line(Tool, PrintHelp);
    line.Flag("--quiet", [&] { quiet = true; });
    // Strictness is decided inside the import. This flag only carries the choice there, while
    // --quiet is handled entirely in this function.
    line.Flag("--strict", [&] { options.strict = true; });
    std::vector<std::string> plain;
    // A value here means the run is over already and holds the exit status; an empty optional
    // means carry on with the arguments collected in plain.
    if (std::optional<int> end = line.Parse(argc, argv, plain))
        return *end;
    // Order matters: the first plain argument is the map to read and the second the file to write.
    if (plain.size() != 2)
        return UsageError(Tool, "give a Tiled map and the .rmp file to write");
    const std::string& input = plain[0];
    const std::string& output = plain[1];

    tiled::DiskTiledFiles files;
    std::vector<std::string> warnings;
    // Yields either the finished bytes of the map file or an error text. Warnings are collected in
    // the vector rather than printed on the way, which lets --quiet drop them without the import
    // knowing.
    Result<std::vector<uint8_t>> bytes = tiled::ImportTiledMap(input, files, options, warnings);
    if (!bytes)
        return Fail(Tool, input, bytes.Error());
    // Reached only after a successful import, so a refused map reports its error alone and not the
    // warnings gathered before it. They go to stderr and do not change the exit status.
    if (!quiet)
        for (const std::string& warning : warnings)
            std::fprintf(stderr, "%s: %s: warning: %s\n", Tool, input.c_str(), warning.c_str());
    // Dereferencing is valid because the error case has returned above. The status of the write
    // becomes the status of the tool.
    return WriteOutput(Tool, output, *bytes);
}

} // namespace talvex::tools
