// spriteimport: cuts a general sprite sheet (a grid of equal frames, one
// direction per row or column) into a version-2 .rss spriteset.
#include "common/PersonNames.h"
#include "common/Spriteset.h"
#include "common/Surface.h"
#include "tools/common/CommandLine.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/ToolMain.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace talvex::tools {

namespace {

// Checks the options against each other first, then against the sheet, and only then cuts frames.
// AddOptions fills an Options value while the command line is parsed; CheckOptions turns the
// direction list into a table from each of the eight directions to a sheet line; GridOf works out
// how many cells the picture holds; CutFrames uses the table and the grid to copy pixels. The
// steps depend on that order, because CutFrames indexes with values the earlier checks have
// limited. The spriteset is saved only after every direction has been cut.
const char* const Tool = "spriteimport";
// The order is a contract: these values index DirectionNames, the lineOf table and the directions
// of the spriteset alike.
enum { North = 0, NorthEast, East, SouthEast, South, SouthWest, West, NorthWest };

void PrintHelp() {
    // Used directly as the printf format, so a literal percent sign would need doubling.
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

// Reads a plain count of updates or a number ending in "ms", and leaves delay untouched on
// failure. Milliseconds are converted at 60 updates a second and rounded down: 125ms gives 7500 /
// 1000 = 7, and 16ms gives 0.
bool ParseDelay(const std::string& text, long& delay) {
    // The length test means that a bare "ms" is not taken as a unit without a number; it goes to
    // ParseInt as it stands.
    bool ms = text.size() > 2 && text.compare(text.size() - 2, 2, "ms") == 0;
    long value = 0;
    // The two limits describe the same longest delay: 1092250 * 60 / 1000 = 65535.
    if (!ParseInt(ms ? text.substr(0, text.size() - 2) : text, 0, ms ? 1092250 : 65535, value))
        return false;
    delay = ms ? value * 60 / 1000 : value;
    return true;
}

// The name must match exactly, letter case included. The index found is the direction's number; -1
// means there is no such name.
int DirectionByName(const std::string& name) {
    for (int d = 0; d < 8; ++d)
        if (name == DirectionNames[d])
            return d;
    return -1;
}

// Holds the defaults until AddOptions overwrites them. A frame width of 0 means --frame was not
// given, since the option itself accepts nothing below 1.
struct Options {
    long frameWidth = 0, frameHeight = 0, spacing = 0, margin = 0;
    bool columns = false;
    // The index is the line on the sheet and the value its direction, the reverse of the lineOf
    // table built later.
    std::vector<int> lineDirections = {South, West, East, North};
    std::vector<long> frames;                  // for every line
    std::map<int, std::vector<long>> framesOf; // by the line's direction
    // Holds one delay for all frames, or one for each position in the frame list when
    // perFrameDelays is set.
    std::vector<long> delays = {8};
    bool perFrameDelays = false;
    // Kept apart from the rectangle because the default base depends on the frame size, which is
    // known only after parsing.
    bool baseGiven = false;
    SpritesetBase base;
    // Tells whether a key colour was given at all, as black is a valid key and equals the initial
    // channel values.
    bool keyed = false;
    unsigned keyRed = 0, keyGreen = 0, keyBlue = 0;
};

// "a,b,c" split at its commas; `take` says whether each piece is good.
bool EachOfList(const std::string& text, bool split,
                const std::function<bool(const std::string&)>& take) {
    // Without split the whole text is one piece, commas included. Empty pieces are passed on too:
    // "a,,b" gives three pieces, and empty text gives one empty piece for take to judge.
    size_t start = 0;
    while (true) {
        size_t comma = split ? text.find(',', start) : std::string::npos;
        if (!take(
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)))
            return false;
        // The piece just taken was the last one. After a trailing comma, start equals the text's
        // length, which substr accepts and turns into an empty piece.
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Each option's usage error is its own; a missing value is "<option> needs a value".
void AddOptions(CommandLine& line, Options& o) {
    // An empty string tells the command line that the value was accepted; other text is the usage
    // error.
    auto check = [](bool ok, const std::string& usage) { return ok ? std::string() : usage; };
    line.Flag("--columns", [&o] { o.columns = true; });
    line.Option("--frame", [&o, check](const std::string& value) {
        return check(ParseSize(value, 1, MaxSurfaceSide, o.frameWidth, o.frameHeight),
                     "--frame needs a size WxH, e.g. 16x32");
    });
    // Both options share one handler. The name is copied into a std::string so that the comparison
    // inside looks at characters and not at pointers.
    for (const char* name : {"--spacing", "--margin"})
        line.Option(name, [&o, check, name = std::string(name)](const std::string& value) {
            return check(
                ParseInt(value, 0, MaxSurfaceSide, name == "--spacing" ? o.spacing : o.margin),
                name + " needs a number of pixels");
        });
    line.Option("--directions", [&o, check](const std::string& value) {
        // The list starts with the default four directions, so it has to be emptied before the
        // named ones are added. A repeated option therefore replaces the earlier list.
        o.lineDirections.clear();
        return check(EachOfList(value, true,
                                [&o](const std::string& name) {
                                    int d = DirectionByName(name);
                                    // An unknown name is added as -1 before it is refused. That
                                    // refusal has to stop the run, because DirectionLines uses
                                    // these values as indexes.
                                    o.lineDirections.push_back(d);
                                    return d >= 0;
                                }),
                     "--directions takes direction names: north, northeast, east, ... northwest");
    });
    line.Option("--frames", [&o](const std::string& value) -> std::string {
        size_t equals = value.find('=');
        std::vector<long> list;
        // The list is read from behind the equals sign if there is one. In "south=0,1" the sign is
        // at position 5, so the list is "0,1" and the name "south".
        if (!ParseIntList(equals == std::string::npos ? value : value.substr(equals + 1), 0,
                          MaxSurfaceSide, list))
            return "--frames needs cell numbers, e.g. 0,1,2,1";
        if (equals == std::string::npos) {
            o.frames = list;
            return "";
        }
        int d = DirectionByName(value.substr(0, equals));
        if (d < 0)
            return "--frames DIR=LIST needs a direction name";
        // Stored next to the common list, not in place of it, so the two forms can be given in
        // either order. Naming the same direction again replaces its list.
        o.framesOf[d] = list;
        return "";
    });
    for (const char* name : {"--delay", "--delays"})
        line.Option(name, [&o, check, name = std::string(name)](const std::string& value) {
            // The two options write the same fields, so whichever comes last decides both the
            // values and the mode.
            o.delays.clear();
            o.perFrameDelays = name == "--delays";
            // Only --delays splits at commas. For --delay a text such as "8,9" reaches ParseDelay
            // in one piece.
            return check(EachOfList(value, o.perFrameDelays,
                                    [&o](const std::string& text) {
                                        long delay = 0;
                                        if (!ParseDelay(text, delay))
                                            return false;
                                        o.delays.push_back(delay);
                                        return true;
                                    }),
                         name + " needs map updates (0 to 65535) or milliseconds such as 125ms");
        });
    line.Option("--base", [&o, check](const std::string& value) {
        std::vector<long> c;
        // The count is tested as part of the condition, so the four elements are read only when
        // they exist.
        bool ok = ParseIntList(value, 0, 65535, c) && c.size() == 4;
        if (ok)
            o.base = SpritesetBase{int(c[0]), int(c[1]), int(c[2]), int(c[3])};
        o.baseGiven |= ok;
        return check(ok, "--base needs four numbers X1,Y1,X2,Y2");
    });
    line.Option("--transparent", [&o, check](const std::string& value) {
        bool ok = ParseHexColor(value, o.keyRed, o.keyGreen, o.keyBlue);
        o.keyed |= ok;
        return check(ok, "--transparent needs a colour RRGGBB");
    });
}

// Which sheet line each of the eight directions takes.
Result<void> DirectionLines(const std::vector<int>& lineDirections, int lineOf[8]) {
    // -1 stands for a direction without a line, which lets the loop below notice a direction named
    // twice.
    for (int d = 0; d < 8; ++d)
        lineOf[d] = -1;
    for (size_t line = 0; line < lineDirections.size(); ++line) {
        if (lineOf[lineDirections[line]] >= 0)
            return Failure{std::string("--directions names ") +
                           DirectionNames[lineDirections[line]] + " twice"};
        lineOf[lineDirections[line]] = static_cast<int>(line);
    }
    if (lineDirections.size() == 4) {
        if (lineOf[North] < 0 || lineOf[East] < 0 || lineOf[South] < 0 || lineOf[West] < 0)
            return Failure{"four directions must be north, east, south and west"};
        lineOf[NorthEast] = lineOf[SouthEast] = lineOf[East];
        lineOf[NorthWest] = lineOf[SouthWest] = lineOf[West];
        return {};
    }
    // Eight entries without a repeat must cover all eight directions, so no -1 is left in the
    // table on success.
    if (lineDirections.size() != 8)
        return Failure{"--directions needs four or eight directions"};
    return {};
}

// The options that only make sense together: a usage error, or the lines.
Result<void> CheckOptions(const Options& o, int lineOf[8]) {
    // Also protects GridOf, whose divisions need a step of at least 1.
    if (o.frameWidth == 0)
        return Failure{"--frame WxH is required"};
    // Fills lineOf for the caller as well as checking it; CutFrames may use the table only after
    // this succeeds.
    if (Result<void> lines = DirectionLines(o.lineDirections, lineOf); !lines)
        return lines;
    // Frame lists are looked up by the direction of the sheet line. With four lines, a list for
    // northeast would never be found, because northeast shows the line of east, so it is refused
    // here.
    for (const auto& entry : o.framesOf) {
        bool listed = false;
        for (int d : o.lineDirections)
            listed |= d == entry.first;
        if (!listed)
            return Failure{std::string("--frames names ") + DirectionNames[entry.first] +
                           ", which no line of the sheet holds"};
    }
    return {};
}

// The grid of frames on the sheet: cells along a line, lines across.
struct Grid {
    long long cells = 0, lines = 0, stepAlong = 0, stepAcross = 0;
};

// With --columns the directions lie side by side, so width and height change roles.
Grid GridOf(const Options& o, const Surface& sheet) {
    Grid grid;
    long long along = o.columns ? sheet.Height() : sheet.Width();
    long long across = o.columns ? sheet.Width() : sheet.Height();
    grid.stepAlong = (o.columns ? o.frameHeight : o.frameWidth) + o.spacing;
    grid.stepAcross = (o.columns ? o.frameWidth : o.frameHeight) + o.spacing;
    // The last frame has no spacing after it; adding one spacing makes every frame a whole step. A
    // width of 54 with margin 1, spacing 2 and frames of 16 gives (54 - 2 + 2) / 18 = 3. Left-over
    // pixels are dropped, and a large margin can make the result zero or negative, which Run
    // refuses.
    grid.cells = (along - 2 * o.margin + o.spacing) / grid.stepAlong;
    grid.lines = (across - 2 * o.margin + o.spacing) / grid.stepAcross;
    return grid;
}

// Compares the colour channels only, whatever alpha a pixel had, and changes nothing but the
// alpha.
void MakeTransparent(const Options& o, Surface& sheet) {
    for (size_t i = 0, n = static_cast<size_t>(sheet.Width()) * sheet.Height(); i < n; ++i) {
        RGBA& p = sheet.Pixels()[i];
        if (p.red == o.keyRed && p.green == o.keyGreen && p.blue == o.keyBlue)
            p.alpha = 0;
    }
}

// The cells direction `d` shows: its own list, the common one, or the whole line.
std::vector<long> FramesOf(const Options& o, int line, const Grid& grid) {
    std::vector<long> list = o.frames;
    // The key is the line's own direction, not the one being cut. A list given for east thus also
    // serves the diagonals that repeat east.
    auto own = o.framesOf.find(o.lineDirections[line]);
    if (own != o.framesOf.end())
        list = own->second;
    // An empty list means no choice was made, so every cell is shown in order.
    if (list.empty())
        for (long c = 0; c < grid.cells; ++c)
            list.push_back(c);
    return list;
}

// Copies every direction's frames out of the sheet; 0, or the failure's status.
int CutFrames(const Options& o, const std::string& input, const Surface& sheet, const Grid& grid,
              const int lineOf[8], Spriteset& spriteset) {
    // The casts fit because the frame sides were limited to MaxSurfaceSide when parsed.
    int fw = static_cast<int>(o.frameWidth), fh = static_cast<int>(o.frameHeight);
    auto& directions = spriteset.Directions();
    directions.assign(8, Spriteset::Direction());
    for (int d = 0; d < 8; ++d) {
        int line = lineOf[d];
        std::vector<long> list = FramesOf(o, line, grid);
        // Tested for each direction, because frame lists of single directions may differ in
        // length.
        if (o.perFrameDelays && o.delays.size() != list.size())
            return UsageError(Tool, std::string("--delays gives ") +
                                        std::to_string(o.delays.size()) +
                                        " delays, the frames of " + DirectionNames[d] + " are " +
                                        std::to_string(list.size()));
        for (size_t f = 0; f < list.size(); ++f) {
            // Must come before the offsets are computed: a cell inside the grid is what keeps the
            // copy within the sheet. Negative numbers were excluded when the list was parsed.
            if (list[f] >= grid.cells)
                return Fail(Tool, input,
                            "has " + std::to_string(grid.cells) +
                                " frames in each line; "
                                "frame " +
                                std::to_string(list[f]) + " is not there");
            int delay = static_cast<int>(o.perFrameDelays ? o.delays[f] : o.delays[0]);
            SpritesetFrame frame(fw, fh, delay);
            // With margin 1 and a step of 18, cell 2 starts at 1 + 2 * 18 = 37. The offsets are
            // measured along and across the line and become left and top only below.
            long long offAlong = o.margin + list[f] * grid.stepAlong;
            long long offAcross = o.margin + line * grid.stepAcross;
            int left = static_cast<int>(o.columns ? offAcross : offAlong);
            int top = static_cast<int>(o.columns ? offAlong : offAcross);
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x)
                    frame.At(x, y) = sheet.At(left + x, top + y);
            directions[d].push_back(std::move(frame));
        }
    }
    // Run takes any other value as the exit status and returns before saving, so a partly filled
    // spriteset is dropped.
    return 0;
}

} // namespace

int Run(int argc, char** argv) {
    Options o;
    CommandLine line(Tool, PrintHelp);
    AddOptions(line, o);
    std::vector<std::string> plain;
    if (std::optional<int> end = line.Parse(argc, argv, plain))
        return *end;
    if (plain.size() != 2)
        return UsageError(Tool, "give a sheet and the .rss file to write");
    int lineOf[8];
    // Option mistakes are reported before the picture is opened, and lineOf is usable from here
    // on.
    if (Result<void> usable = CheckOptions(o, lineOf); !usable)
        return UsageError(Tool, usable.Error());
    const std::string& input = plain[0];
    const std::string& output = plain[1];

    Result<Surface> sheet = ReadPicture(input);
    if (!sheet)
        return Fail(Tool, input, sheet.Error());
    Grid grid = GridOf(o, *sheet);
    // More lines than directions are accepted and ignored. Negative counts are shown as 0 in the
    // message.
    if (grid.cells < 1 || grid.lines < static_cast<long long>(o.lineDirections.size()))
        return Fail(Tool, input,
                    "holds " + std::to_string(grid.lines < 0 ? 0 : grid.lines) + " " +
                        (o.columns ? "columns" : "rows") + " of " +
                        std::to_string(grid.cells < 0 ? 0 : grid.cells) + " frames of " +
                        std::to_string(o.frameWidth) + "x" + std::to_string(o.frameHeight) +
                        ", fewer than the " + std::to_string(o.lineDirections.size()) +
                        " directions");
    if (o.keyed)
        MakeTransparent(o, *sheet);

    Spriteset spriteset;
    int fw = static_cast<int>(o.frameWidth), fh = static_cast<int>(o.frameHeight);
    spriteset.SetFrameSize(fw, fh);
    // The default can be worked out only now that the frame size is fixed. A 16x32 frame gets 4,
    // 24, 12, 32.
    spriteset.SetBase(o.baseGiven ? o.base : SpritesetBase{fw / 4, fh - fh / 4, fw - fw / 4, fh});
    if (int status = CutFrames(o, input, *sheet, grid, lineOf, spriteset))
        return status;
    if (!spriteset.Save(output))
        return Fail(Tool, output, "cannot be written");
    return 0;
}

} // namespace talvex::tools
