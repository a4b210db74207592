// spriteimport: cuts a general sprite sheet (a grid of equal frames, one
// direction per row or column) into a version-2 .rss spriteset.
#include "common/FileHandle.h"
#include "common/PersonNames.h"
#include "common/Spriteset.h"
#include "common/Surface.h"
#include "tools/common/CommandLine.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace talvex::tools {

namespace {

const char* const Tool = "spriteimport";
// The values are indexes into DirectionNames and into the spriteset's directions, so their order
// must not change.
enum { North = 0, NorthEast, East, SouthEast, South, SouthWest, West, NorthWest };

// The defaults quoted here are set in Options and, for the base rectangle, in Run; both places
// have to agree with the text.
void PrintHelp() {
    std::printf(
        "Usage: spriteimport [options] SHEET OUTPUT.rss\n"
        "\n"
        "Cuts a sheet (PNG, BMP or PCX) of equal frames into a spriteset of eight\n"
        "directions. Each row of the grid (or each column, with --columns) holds the\n"
        "frames of one direction.\n"
        "\n"
        "Options:\n"
        "  --frame WxH          frame size in pixels (required)\n"
        "  --spacing N          pixels between neighbouring frames (default 0)\n"
        "  --margin N           pixels around the grid (default 0)\n"
        "  --columns            directions run down the columns instead of along rows\n"
        "  --directions LIST    the direction of each row (column) in order, from north,\n"
        "                       northeast, east, southeast, south, southwest, west,\n"
        "                       northwest: all eight, or north, east, south and west, when\n"
        "                       the diagonals repeat east or west\n"
        "                       (default south,west,east,north)\n"
        "  --frames LIST        the cells each direction shows, counted from 0 along its\n"
        "                       row, e.g. 0,1,2,1 (default every cell of the row)\n"
        "  --frames DIR=LIST    the same for the row of one direction only\n"
        "  --delay N            map updates (60 a second) each frame is shown; N ms gives\n"
        "                       milliseconds (default 8)\n"
        "  --delays LIST        one delay per frame of the frame list, as for --delay\n"
        "  --base X1,Y1,X2,Y2   base rectangle in frame pixels (default the bottom quarter\n"
        "                       of the frame, half its width, centred:\n"
        "                       W/4, H-H/4, W-W/4, H)\n"
        "  --transparent RRGGBB make this colour transparent (default: keep the sheet's\n"
        "                       alpha)\n"
        "  --help               show this text\n");
}

bool ParseDelay(const std::string& text, long& delay) {
    // The length test keeps a bare "ms" from counting as a number with a unit, and keeps the
    // position given to compare from wrapping below zero.
    bool ms = text.size() > 2 && text.compare(text.size() - 2, 2, "ms") == 0;
    long value = 0;
    // The limit for milliseconds is the largest delay expressed in them: 1092250 * 60 / 1000 =
    // 65535.
    if (!ParseInt(ms ? text.substr(0, text.size() - 2) : text, 0, ms ? 1092250 : 65535, value))
        return false;
    // Fractions are dropped: 125ms is 7.5 updates and becomes 7, and anything under 17ms becomes
    // 0.
    delay = ms ? value * 60 / 1000 : value;
    return true;
}

// The name must match exactly; -1 means that it is no direction.
int DirectionByName(const std::string& name) {
    for (int d = 0; d < 8; ++d)
        if (name == DirectionNames[d])
            return d;
    return -1;
}

// The settings before any option is read. A frame width of 0 means that --frame was not given, and
// an empty frames list stands for every cell of a line.
struct Options {
    long frameWidth = 0, frameHeight = 0, spacing = 0, margin = 0;
    bool columns = false;
    std::vector<int> lineDirections = {South, West, East, North};
    std::vector<long> frames;                  // for every line
    std::map<int, std::vector<long>> framesOf; // by the line's direction
    // Holds a single delay for all frames unless perFrameDelays is set. It is never empty after
    // parsing, so Run may read its first element.
    std::vector<long> delays = {8};
    bool perFrameDelays = false;
    bool baseGiven = false;
    SpritesetBase base;
    bool keyed = false;
    unsigned keyRed = 0, keyGreen = 0, keyBlue = 0;
};

// Returns -1 when Run should go on. Run takes any status of 0 or more as final and exits with it,
// as for the 0 after the help text.
int ParseOptions(Arguments& args, Options& o, std::vector<std::string>& plain) {
    while (!args.Done()) {
        std::string arg = args.Next();
        std::string value;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        // Handled ahead of the value check below, because this option takes no value.
        if (arg == "--columns") {
            o.columns = true;
            continue;
        }
        // Unknown options are refused before a value is fetched for them. A new option that takes
        // a value has to be added both here and to the chain below: left out here it is refused,
        // left out there it ends up among the file names.
        if (arg.size() > 1 && arg[0] == '-' && arg != "--frame" && arg != "--spacing" &&
            arg != "--margin" && arg != "--directions" && arg != "--frames" && arg != "--delay" &&
            arg != "--delays" && arg != "--base" && arg != "--transparent")
            return UsageError(Tool, "unknown option " + arg);
        // Fetches the value for all the remaining options in one place. The dash test comes first,
        // so a file name does not swallow the argument after it.
        if (arg.size() > 1 && arg[0] == '-' && !args.Value(value))
            return UsageError(Tool, arg + " needs a value");
        if (arg == "--frame") {
            // The minimum of 1 keeps 0 free as the mark for a size not given, and also keeps the
            // steps in Run from being 0.
            if (!ParseSize(value, 1, MaxSurfaceSide, o.frameWidth, o.frameHeight))
                return UsageError(Tool, "--frame needs a size WxH, e.g. 16x32");
        } else if (arg == "--spacing" || arg == "--margin") {
            if (!ParseInt(value, 0, MaxSurfaceSide, arg == "--spacing" ? o.spacing : o.margin))
                return UsageError(Tool, arg + " needs a number of pixels");
        } else if (arg == "--directions") {
            // The list replaces the default, and a repeated option replaces the earlier list.
            // Duplicates and the number of names are left to DirectionLines.
            o.lineDirections.clear();
            size_t start = 0;
            while (true) {
                // Cuts the value at its commas. In "south,west" the first comma is at 5, giving
                // "south"; the search goes on from 6, finds no further comma and takes the rest,
                // "west", as the last piece.
                size_t comma = value.find(',', start);
                int d = DirectionByName(value.substr(
                    start, comma == std::string::npos ? std::string::npos : comma - start));
                if (d < 0)
                    return UsageError(Tool, "--directions takes direction names: north, "
                                            "northeast, east, ... northwest");
                o.lineDirections.push_back(d);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        } else if (arg == "--frames") {
            // An equals sign separates the form for one direction from the form for all, as in
            // north=0,1,2,1.
            size_t equals = value.find('=');
            std::vector<long> list;
            // How many cells a line has is not known until the sheet is loaded, so Run compares
            // these numbers with the real count later.
            if (!ParseIntList(equals == std::string::npos ? value : value.substr(equals + 1), 0,
                              MaxSurfaceSide, list))
                return UsageError(Tool, "--frames needs cell numbers, e.g. 0,1,2,1");
            if (equals == std::string::npos) {
                o.frames = list;
            } else {
                int d = DirectionByName(value.substr(0, equals));
                if (d < 0)
                    return UsageError(Tool, "--frames DIR=LIST needs a direction name");
                // Naming a direction again replaces its list, while the lists of other directions
                // and the general one stay.
                o.framesOf[d] = list;
            }
        } else if (arg == "--delay" || arg == "--delays") {
            o.delays.clear();
            size_t start = 0;
            while (true) {
                // Only --delays is split at commas; for --delay the whole value is parsed as one
                // piece.
                size_t comma = arg == "--delays" ? value.find(',', start) : std::string::npos;
                long delay = 0;
                if (!ParseDelay(value.substr(start, comma == std::string::npos ? std::string::npos
                                                                               : comma - start),
                                delay))
                    return UsageError(Tool, arg + " needs map updates (0 to 65535) or "
                                                  "milliseconds such as 125ms");
                o.delays.push_back(delay);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            // Both options fill the same list, so whichever comes last decides both the delays and
            // how they are applied.
            o.perFrameDelays = arg == "--delays";
        } else if (arg == "--base") {
            std::vector<long> corners;
            if (!ParseIntList(value, 0, 65535, corners) || corners.size() != 4)
                return UsageError(Tool, "--base needs four numbers X1,Y1,X2,Y2");
            o.base =
                SpritesetBase{int(corners[0]), int(corners[1]), int(corners[2]), int(corners[3])};
            o.baseGiven = true;
        } else if (arg == "--transparent") {
            if (!ParseHexColor(value, o.keyRed, o.keyGreen, o.keyBlue))
                return UsageError(Tool, "--transparent needs a colour RRGGBB");
            // A flag of its own is needed because 000000 is a valid colour and equals the unset
            // values.
            o.keyed = true;
        } else {
            plain.push_back(arg);
        }
    }
    return -1; // go on
}

// Which sheet line each of the eight directions takes.
bool DirectionLines(const std::vector<int>& lineDirections, int lineOf[8], std::string& error) {
    // -1 marks a direction without a line, which the test for duplicates and the test for the four
    // main directions both rely on.
    for (int d = 0; d < 8; ++d)
        lineOf[d] = -1;
    for (size_t line = 0; line < lineDirections.size(); ++line) {
        if (lineOf[lineDirections[line]] >= 0) {
            error = std::string("--directions names ") + DirectionNames[lineDirections[line]] +
                    " twice";
            return false;
        }
        lineOf[lineDirections[line]] = static_cast<int>(line);
    }
    if (lineDirections.size() == 4) {
        if (lineOf[North] < 0 || lineOf[East] < 0 || lineOf[South] < 0 || lineOf[West] < 0) {
            error = "four directions must be north, east, south and west";
            return false;
        }
        lineOf[NorthEast] = lineOf[SouthEast] = lineOf[East];
        lineOf[NorthWest] = lineOf[SouthWest] = lineOf[West];
        return true;
    }
    // Eight names without a duplicate must cover all eight directions, so no further test is
    // needed. After a true return each entry of lineOf is a valid line number.
    if (lineDirections.size() != 8) {
        error = "--directions needs four or eight directions";
        return false;
    }
    return true;
}

} // namespace

// Everything that can be judged from the arguments alone is checked before the sheet is opened.
// After that the size of the grid is checked, the frames are cut in memory, and the output is
// saved as the last step, so a failure on the way leaves an existing output file alone.
int Run(int argc, char** argv) {
    Arguments args(argc, argv);
    Options o;
    std::vector<std::string> plain;
    int status = ParseOptions(args, o, plain);
    if (status >= 0)
        return status;
    if (plain.size() != 2)
        return UsageError(Tool, "give a sheet and the .rss file to write");
    if (o.frameWidth == 0)
        return UsageError(Tool, "--frame WxH is required");
    int lineOf[8];
    std::string error;
    if (!DirectionLines(o.lineDirections, lineOf, error))
        return UsageError(Tool, error);
    // A list is used only through a direction that has a line of its own. In a sheet of four
    // directions a list for northeast would have no effect, so it is reported instead of being
    // ignored.
    for (const auto& entry : o.framesOf) {
        bool listed = false;
        for (int d : o.lineDirections)
            listed |= d == entry.first;
        if (!listed)
            return UsageError(Tool, std::string("--frames names ") + DirectionNames[entry.first] +
                                        ", which no line of the sheet holds");
    }
    const std::string& input = plain[0];
    const std::string& output = plain[1];

    FilePtr file(std::fopen(input.c_str(), "rb"));
    if (!file)
        return Fail(Tool, input, "cannot be opened");
    Surface sheet;
    if (!sheet.Load(file.get()) || sheet.Empty())
        return Fail(Tool, input, "not a picture that can be read");
    // All pixels are in memory by now, so the sheet's file is closed well before the output is
    // written.
    file.reset();

    // "Along" runs through the frames of one direction and "across" from one direction to the
    // next. --columns swaps the two, and the code below needs no other distinction until it turns
    // them back into left and top.
    long long along = o.columns ? sheet.Height() : sheet.Width();
    long long across = o.columns ? sheet.Width() : sheet.Height();
    long long stepAlong = (o.columns ? o.frameHeight : o.frameWidth) + o.spacing;
    long long stepAcross = (o.columns ? o.frameWidth : o.frameHeight) + o.spacing;
    // The last frame has no spacing after it, so one spacing is added before dividing. A width of
    // 70 with margin 1, spacing 1 and frames of 16 gives (70 - 2 + 1) / 17 = 4 cells. Margins
    // larger than the sheet can make this negative, which the test below catches.
    long long cells = (along - 2 * o.margin + o.spacing) / stepAlong;
    long long lines = (across - 2 * o.margin + o.spacing) / stepAcross;
    // Lines beyond the listed directions are allowed and simply not used.
    if (cells < 1 || lines < static_cast<long long>(o.lineDirections.size()))
        return Fail(
            Tool, input,
            "holds " + std::to_string(lines < 0 ? 0 : lines) + " " +
                (o.columns ? "columns" : "rows") + " of " + std::to_string(cells < 0 ? 0 : cells) +
                " frames of " + std::to_string(o.frameWidth) + "x" + std::to_string(o.frameHeight) +
                ", fewer than the " + std::to_string(o.lineDirections.size()) + " directions");

    // Runs before the frames are copied out. Only alpha is cleared; without --transparent the
    // sheet's alpha is kept.
    if (o.keyed)
        for (size_t i = 0, n = static_cast<size_t>(sheet.Width()) * sheet.Height(); i < n; ++i) {
            RGBA& p = sheet.Pixels()[i];
            if (p.red == o.keyRed && p.green == o.keyGreen && p.blue == o.keyBlue)
                p.alpha = 0;
        }

    Spriteset spriteset;
    int fw = static_cast<int>(o.frameWidth), fh = static_cast<int>(o.frameHeight);
    spriteset.SetFrameSize(fw, fh);
    // The default base for a frame of 16x32 is 4, 24, 12, 32: half the width, centred, in the
    // bottom quarter.
    spriteset.SetBase(o.baseGiven ? o.base : SpritesetBase{fw / 4, fh - fh / 4, fw - fw / 4, fh});
    auto& directions = spriteset.Directions();
    directions.assign(8, Spriteset::Direction());
    for (int d = 0; d < 8; ++d) {
        int line = lineOf[d];
        std::vector<long> list = o.frames;
        // Looked up by the direction of the sheet's line, not by d, so that in a sheet of four
        // directions northeast also follows a list given for east. A direction's own list comes
        // before the general one, and with neither every cell is shown in order.
        auto own = o.framesOf.find(o.lineDirections[line]);
        if (own != o.framesOf.end())
            list = own->second;
        if (list.empty())
            for (long c = 0; c < cells; ++c)
                list.push_back(c);
        // Checked for each direction, because their frame lists may differ in length while there
        // is only one list of delays.
        if (o.perFrameDelays && o.delays.size() != list.size())
            return UsageError(Tool, std::string("--delays gives ") +
                                        std::to_string(o.delays.size()) +
                                        " delays, the frames of " + DirectionNames[d] + " are " +
                                        std::to_string(list.size()));
        for (size_t f = 0; f < list.size(); ++f) {
            // Must come before the cell is copied, as it keeps the offsets below inside the sheet.
            if (list[f] >= cells)
                return Fail(Tool, input,
                            "has " + std::to_string(cells) +
                                " frames in each line; "
                                "frame " +
                                std::to_string(list[f]) + " is not there");
            int delay = static_cast<int>(o.perFrameDelays ? o.delays[f] : o.delays[0]);
            SpritesetFrame frame(fw, fh, delay);
            long long offAlong = o.margin + list[f] * stepAlong;
            long long offAcross = o.margin + line * stepAcross;
            // Back from along and across to the picture's axes. The values lie within the sheet,
            // so they fit an int.
            int left = static_cast<int>(o.columns ? offAcross : offAlong);
            int top = static_cast<int>(o.columns ? offAlong : offAcross);
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x)
                    frame.At(x, y) = sheet.At(left + x, top + y);
            directions[d].push_back(std::move(frame));
        }
    }
    if (!spriteset.Save(output))
        return Fail(Tool, output, "cannot be written");
    return 0;
}

} // namespace talvex::tools

int main(int argc, char** argv) {
    return talvex::tools::Run(argc, argv);
}
