// wsimport: cuts a nine-slice picture into the nine pieces of a .rws window
// style (version 2).
#include "common/Surface.h"
#include "common/WindowStyleWriter.h"
#include "tools/common/CommandLine.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/ToolMain.h"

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

// Sizes of the outer columns and rows in pixels; the middle gets what they leave over.
struct Slices {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One run of visible pixels along a guide line of `length` pixels.
bool GuideRun(const Surface& image, bool row, int& begin, int& end) {
    int length = row ? image.Width() : image.Height();
    // The run is half-open: pixels 4 to 6 marked give begin 4 and end 7. Both stay -1 when nothing
    // is marked.
    begin = end = -1;
    // Pixel 0 is the corner that the top row and the left column share, so it belongs to neither
    // guide and is skipped.
    for (int i = 1; i < length; ++i) {
        bool marked = (row ? image.At(i, 0) : image.At(0, i)).alpha >= 128;
        if (marked && begin < 0)
            begin = i;
        // end is set only when a run has closed, so a marked pixel after that starts another one.
        if (marked && end >= 0)
            return false; // a second run
        if (!marked && begin >= 0 && end < 0)
            end = i;
    }
    // A run that touches the last pixel meets no unmarked pixel to close it. It counts as a run
    // here, but leaves no right column or bottom row, which ReadGuides then refuses.
    if (begin >= 0 && end < 0)
        end = length;
    return begin >= 0;
}

// Copies a rectangle row by row, so the pixel at (column, row) of the piece lands at row * width +
// column. The rectangle is not checked here; the grid checks in ReadGuides and Run keep it inside
// the picture.
WindowStylePiece Cut(const Surface& image, int x, int y, int width, int height) {
    WindowStylePiece piece;
    piece.width = width;
    piece.height = height;
    // The cast makes the product a size_t, so it is not computed in int.
    piece.pixels.reserve(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            piece.pixels.push_back(image.At(x + column, y + row));
    return piece;
}

// The grid lines read from the guide pixels in the top row and left column,
// which are not part of the style; the picture's part below and right of
// them is (originX, originY, width, height). 0, or the failure's status.
int ReadGuides(const Surface& image, const std::string& input, Slices& slices, int& originX,
               int& originY, int& width, int& height) {
    int columnBegin, columnEnd, rowBegin, rowEnd;
    if (!GuideRun(image, true, columnBegin, columnEnd))
        return Fail(Tool, input,
                    "the top row holds no single run of guide pixels (or give --slices)");
    if (!GuideRun(image, false, rowBegin, rowEnd))
        return Fail(Tool, input,
                    "the left column holds no single run of guide pixels (or give "
                    "--slices)");
    // The guide row and column are dropped: the style starts at (1, 1) and is one pixel smaller
    // each way. Run computes the middle from these reduced sizes.
    originX = originY = 1;
    width -= 1;
    height -= 1;
    // Run positions count the guide pixel at 0, hence the - 1 on the left and top and the full
    // picture size on the right and bottom. In a picture 34 wide with columns 11 to 22 marked,
    // begin is 11 and end 23, so left is 10, right is 11 and the middle is 33 - 10 - 11 = 12.
    slices =
        Slices{columnBegin - 1, rowBegin - 1, image.Width() - columnEnd, image.Height() - rowEnd};
    // A run starting at pixel 1 gives a left or top of 0, and one reaching the far edge gives a
    // right or bottom of 0.
    if (slices.left < 1 || slices.top < 1 || slices.right < 1 || slices.bottom < 1)
        return Fail(Tool, input,
                    "the guide lines leave a corner of no pixels (left " +
                        std::to_string(slices.left) + ", top " + std::to_string(slices.top) +
                        ", right " + std::to_string(slices.right) + ", bottom " +
                        std::to_string(slices.bottom) + ")");
    return 0;
}

// The nine pieces in the file's order, cut at the grid lines.
std::array<WindowStylePiece, WindowStylePieceCount> CutPieces(const Surface& image,
                                                              const Slices& slices, int originX,
                                                              int originY, int middleWidth,
                                                              int middleHeight) {
    // Each value is where a grid column starts. With origin 1, left 10 and a middle of 12 they are
    // 1, 11 and 23, so the third column starts at the pixel where the guide run ended.
    int x0 = originX, x1 = originX + slices.left, x2 = x1 + middleWidth;
    int y0 = originY, y1 = originY + slices.top, y2 = y1 + middleHeight;
    // Clockwise from the upper-left corner, with the background last. A piece carries no label, so
    // its place in this array is what says which one it is.
    return {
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
}

} // namespace

// Settles the grid from the options or the guide lines, checks that a middle remains, then cuts,
// encodes and writes. Writing comes last, so a bad option, picture or grid is reported before
// there is any output. Each failure returns its status at once.
int Run(int argc, char** argv) {
    // Tells sizes set by an option from the zeros that slices starts with; while it is false, the
    // guide lines are read.
    bool given = false;
    Slices slices;
    CommandLine line(Tool, PrintHelp);
    line.Option("--slices", "--slices needs four numbers L,T,R,B, each 1 or more",
                [&](const std::string& value) {
                    std::vector<long> n;
                    if (!ParseIntList(value, 1, MaxSurfaceSide, n) || n.size() != 4)
                        return false;
                    // Reached only with exactly four accepted numbers, so a refused list leaves
                    // slices and given as they were.
                    slices = Slices{int(n[0]), int(n[1]), int(n[2]), int(n[3])};
                    return given = true;
                });
    line.Option("--border", "--border needs a number, 1 or more", [&](const std::string& value) {
        long n = 0;
        if (!ParseInt(value, 1, MaxSurfaceSide, n))
            return false;
        // Writes the same slices as the option above, so if both are given, the callback that runs
        // last decides.
        slices = Slices{int(n), int(n), int(n), int(n)};
        return given = true;
    });
    std::vector<std::string> plain;
    // A value from Parse ends the program with that status; without one, plain holds the arguments
    // that are not options.
    if (std::optional<int> end = line.Parse(argc, argv, plain))
        return *end;
    if (plain.size() != 2)
        return UsageError(Tool, "give a picture and the .rws file to write");
    const std::string& input = plain[0];
    const std::string& output = plain[1];

    Result<Surface> image = ReadPicture(input);
    if (!image)
        return Fail(Tool, input, image.Error());
    // These describe the whole picture, which is right when an option gave the sizes; ReadGuides
    // moves the origin and shrinks the size when it did not.
    int originX = 0, originY = 0;
    int width = image->Width(), height = image->Height();
    if (!given)
        if (int status = ReadGuides(*image, input, slices, originX, originY, width, height))
            return status;
    int middleWidth = width - slices.left - slices.right;
    int middleHeight = height - slices.top - slices.bottom;
    // Guide lines always leave a middle, since a run has at least one pixel, so this catches sizes
    // given by option: a left and right of 16 in a picture 32 wide leave 0.
    if (middleWidth < 1 || middleHeight < 1)
        return Fail(Tool, input,
                    "the picture (" + std::to_string(width) + "x" + std::to_string(height) +
                        ") leaves no middle for these slices");
    std::vector<uint8_t> bytes;
    if (!EncodeWindowStyle(CutPieces(*image, slices, originX, originY, middleWidth, middleHeight),
                           bytes))
        return Fail(Tool, output, "pieces too large for the format");
    return WriteOutput(Tool, output, bytes);
}

} // namespace talvex::tools
