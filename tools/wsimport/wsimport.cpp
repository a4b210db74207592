// wsimport: cuts a nine-slice picture into the nine pieces of a .rws window
// style (version 2).
#include "common/FileHandle.h"
#include "common/OutputFile.h"
#include "common/Surface.h"
#include "common/WindowStyleWriter.h"
#include "tools/common/CommandLine.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace talvex::tools {

namespace {

const char* const Tool = "wsimport";

void PrintHelp() {
    std::printf(
        "Usage: wsimport [options] IMAGE OUTPUT.rws\n"
        "\n"
        "Cuts a picture (PNG, BMP or PCX) into a 3 x 3 grid: four corners, four edges and\n"
        "the background in the middle, and writes them as a window style. The edges and\n"
        "the background are tiled when a window is drawn.\n"
        "\n"
        "Where the grid lines lie:\n"
        "  --slices L,T,R,B  widths of the left and right columns (L, R) and heights of\n"
        "                    the top and bottom rows (T, B), in pixels\n"
        "  --border N        the same as --slices N,N,N,N\n"
        "  (neither)         read guide lines: the picture's top row and left column are\n"
        "                    not part of the style; in them, one run of visible pixels\n"
        "                    (alpha 128 or more) marks the middle column and the middle row\n"
        "\n"
        "Every column and row of the grid must be at least one pixel.\n"
        "  --help            show this text\n");
}

// Sizes measured inwards from each outer edge, not positions. Values from the options are at least
// 1 when stored; those worked out from guide lines can be 0 and are checked in Run.
struct Slices {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One run of visible pixels along a guide line of `length` pixels.
bool GuideRun(const Surface& image, bool row, int& begin, int& end) {
    // With `row` set the guide line is the top row, otherwise the left column. The run comes back
    // as the half-open range [begin, end): pixels 4, 5 and 6 marked give 4 and 7. The result is
    // false for no run or more than one.
    int length = row ? image.Width() : image.Height();
    // -1 stands for "not found yet", and the two values together form the state of the scan:
    // before the run, inside it, after it.
    begin = end = -1;
    // Pixel 0 is skipped because it is the corner that both guide lines share and belongs to
    // neither.
    for (int i = 1; i < length; ++i) {
        bool marked = (row ? image.At(i, 0) : image.At(0, i)).alpha >= 128;
        if (marked && begin < 0)
            begin = i;
        if (marked && end >= 0)
            return false; // a second run
        if (!marked && begin >= 0 && end < 0)
            end = i;
    }
    // A run that reaches the edge has no unmarked pixel after it to close it. Run then works out a
    // right or bottom slice of 0 and refuses the picture.
    if (begin >= 0 && end < 0)
        end = length;
    return begin >= 0;
}

// Copies the pixels row by row from the top. Nothing is checked against the picture's bounds here,
// so the caller must pass a rectangle that lies within it.
WindowStylePiece Cut(const Surface& image, int x, int y, int width, int height) {
    WindowStylePiece piece;
    piece.width = width;
    piece.height = height;
    piece.pixels.reserve(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            piece.pixels.push_back(image.At(x + column, y + row));
    return piece;
}

} // namespace

int Run(int argc, char** argv) {
    Arguments args(argc, argv);
    // Tells whether --slices or --border was used; if not, the guide lines are read. When both
    // options appear, the later one replaces all four values.
    bool given = false;
    Slices slices;
    std::vector<std::string> plain;
    while (!args.Done()) {
        std::string arg = args.Next();
        std::string value;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--slices") {
            std::vector<long> numbers;
            // The range check on each number also keeps the narrowing to int below harmless and
            // rules out empty corners, so these slices need no further test of their own.
            if (!args.Value(value) || !ParseIntList(value, 1, MaxSurfaceSide, numbers) ||
                numbers.size() != 4)
                return UsageError(Tool, "--slices needs four numbers L,T,R,B, each 1 or more");
            slices = Slices{int(numbers[0]), int(numbers[1]), int(numbers[2]), int(numbers[3])};
            given = true;
        } else if (arg == "--border") {
            long n = 0;
            if (!args.Value(value) || !ParseInt(value, 1, MaxSurfaceSide, n))
                return UsageError(Tool, "--border needs a number, 1 or more");
            slices = Slices{int(n), int(n), int(n), int(n)};
            given = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError(Tool, "unknown option " + arg);
        } else {
            plain.push_back(arg);
        }
    }
    if (plain.size() != 2)
        return UsageError(Tool, "give a picture and the .rws file to write");
    const std::string& input = plain[0];
    const std::string& output = plain[1];

    FilePtr file(std::fopen(input.c_str(), "rb"));
    if (!file)
        return Fail(Tool, input, "cannot be opened");
    Surface image;
    if (!image.Load(file.get()) || image.Empty())
        return Fail(Tool, input, "not a picture that can be read");
    file.reset();

    int originX = 0, originY = 0;
    int width = image.Width(), height = image.Height();
    if (!given) {
        int columnBegin, columnEnd, rowBegin, rowEnd;
        if (!GuideRun(image, true, columnBegin, columnEnd))
            return Fail(Tool, input,
                        "the top row holds no single run of guide pixels (or give --slices)");
        if (!GuideRun(image, false, rowBegin, rowEnd))
            return Fail(Tool, input,
                        "the left column holds no single run of guide pixels (or give "
                        "--slices)");
        // The guide row and column are not part of the style, so the grid starts at 1,1 and is one
        // pixel smaller each way. The option path keeps the whole picture.
        originX = originY = 1;
        width -= 1;
        height -= 1;
        // Turns positions in the picture into sizes. For a picture 10 wide with the run [4, 7),
        // left is 4 - 1 = 3 and right is 10 - 7 = 3, which leaves 9 - 3 - 3 = 3 for the middle.
        slices = Slices{columnBegin - 1, rowBegin - 1, image.Width() - columnEnd,
                        image.Height() - rowEnd};
        // A run that starts at pixel 1 gives a left or top of 0, and one that touches the far edge
        // a right or bottom of 0.
        if (slices.left < 1 || slices.top < 1 || slices.right < 1 || slices.bottom < 1)
            return Fail(Tool, input,
                        "the guide lines leave a corner of no pixels (left " +
                            std::to_string(slices.left) + ", top " + std::to_string(slices.top) +
                            ", right " + std::to_string(slices.right) + ", bottom " +
                            std::to_string(slices.bottom) + ")");
    }
    // Applies to both ways of giving the slices: a picture 16 wide with --border 8 has 16 - 8 - 8
    // = 0 left and is refused. Once both sizes are at least 1, the nine rectangles fill the grid
    // exactly and stay within the picture, which Cut depends on.
    int middleWidth = width - slices.left - slices.right;
    int middleHeight = height - slices.top - slices.bottom;
    if (middleWidth < 1 || middleHeight < 1)
        return Fail(Tool, input,
                    "the picture (" + std::to_string(width) + "x" + std::to_string(height) +
                        ") leaves no middle for these slices");

    // Left edges of the three columns and top edges of the three rows, in picture coordinates. In
    // the example of width 10 they are x0 = 1, x1 = 4 and x2 = 7, and the right column ends at 10.
    int x0 = originX, x1 = originX + slices.left, x2 = x1 + middleWidth;
    int y0 = originY, y1 = originY + slices.top, y2 = y1 + middleHeight;
    // A piece carries only its size and pixels, so its place in this array is all that tells the
    // encoder which one it is. The order runs clockwise from the upper-left corner, with the
    // background last.
    std::array<WindowStylePiece, WindowStylePieceCount> pieces = {
        Cut(image, x0, y0, slices.left, slices.top),     // upper-left
        Cut(image, x1, y0, middleWidth, slices.top),     // top
        Cut(image, x2, y0, slices.right, slices.top),    // upper-right
        Cut(image, x2, y1, slices.right, middleHeight),  // right
        Cut(image, x2, y2, slices.right, slices.bottom), // lower-right
        Cut(image, x1, y2, middleWidth, slices.bottom),  // bottom
        Cut(image, x0, y2, slices.left, slices.bottom),  // lower-left
        Cut(image, x0, y1, slices.left, middleHeight),   // left
        Cut(image, x1, y1, middleWidth, middleHeight),   // background
    };
    // The style is encoded in memory first, so pieces that the format cannot hold are reported
    // before the output file is touched.
    std::vector<uint8_t> bytes;
    if (!EncodeWindowStyle(pieces, bytes))
        return Fail(Tool, output, "pieces too large for the format");
    if (!WriteWholeFile(output, bytes))
        return Fail(Tool, output, "cannot be written");
    return 0;
}

} // namespace talvex::tools

int main(int argc, char** argv) {
    return talvex::tools::Run(argc, argv);
}
