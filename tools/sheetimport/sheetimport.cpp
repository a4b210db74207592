// sheetimport: cuts a sprite sheet of four rows of five frames, separated by
// one-pixel lines, into a spriteset of eight directions of eight frames.
#include "common/FileHandle.h"
#include "common/Spriteset.h"
#include "common/Surface.h"
#include "common/image/ImageReaders.h"
#include "tools/common/ToolMain.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace talvex::tools {

namespace {

// Turns a fixed grid of twenty cells into sixty-four frames by copying cells more than once. Run
// checks the argument count, parses the numbers and the colour, and passes them to Import, which
// loads the sheet, makes the key colour transparent and cuts the frames using the two tables
// below. Only a spriteset that Import filled completely is saved. Each frame gets this same delay.
constexpr int FrameDelay = 8;
// Grid column of each frame, grid row of each direction.
constexpr int FrameColumn[8] = {0, 1, 2, 1, 0, 3, 4, 3};
// Both tables are indexed by position in the spriteset and hold positions on the sheet, counted
// from 0. Directions 1 to 3 share row 2 and directions 5 to 7 share row 3, so four rows serve
// eight directions. Values must stay below 5 for columns and 4 for rows, the grid size Import
// checks for.
constexpr int DirectionRow[8] = {1, 2, 2, 2, 0, 3, 3, 3};

void PrintSyntax() {
    std::printf("Syntax: sheetimport <image> <spritewidth> <spriteheight> <rssfile> "
                "[transcolor]\n");
    std::printf("  Transparent color is in the form of a hexadecimal triplet (RGB).\n");
    std::printf("  Red would be FF0000 and blue would be 0000FF.\n");
    std::printf("\n");
    std::printf("  Note:  Image is VERGE-style.  1-pixel lines separate the frames.\n");
}

// Like atoi, but a number beyond int saturates instead of overflowing.
int ParseFrameSide(const char* text) {
    // Text without leading digits gives 0, which Import refuses. Text after the number is ignored,
    // so "16px" reads as 16.
    long value = std::strtol(text, nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// Accepts both letter cases; -1 marks a character that is no hexadecimal digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return -1;
}

// Text that is not exactly six characters long gives black. The alpha of 255 plays no part, since
// Import compares only red, green and blue.
RGBA ParseTransparentColor(const char* text) {
    RGBA color{0, 0, 0, 255};
    if (std::strlen(text) != 6)
        return color;
    uint8_t channels[3];
    // Two digits make one channel: "9B" becomes 16 * 9 + 11 = 155.
    for (int i = 0; i < 3; ++i)
        channels[i] = static_cast<uint8_t>(16 * HexDigit(text[2 * i]) + HexDigit(text[2 * i + 1]));
    color.red = channels[0];
    color.green = channels[1];
    color.blue = channels[2];
    return color;
}

// The reader is chosen by the last four characters of the path, in any letter case, not by the
// file's content.
bool ReadSheet(const std::string& path, Surface& sheet) {
    if (path.size() < 4)
        return false;
    // The length check above keeps this subtraction from wrapping below zero.
    const char* ending = path.c_str() + path.size() - 4;
    bool (*reader)(std::FILE*, Surface&) = nullptr;
    if (strcasecmp(ending, ".png") == 0)
        reader = ReadPng;
    else if (strcasecmp(ending, ".pcx") == 0)
        reader = ReadPcx;
    else if (strcasecmp(ending, ".bmp") == 0 || strcasecmp(ending, ".dib") == 0)
        reader = ReadBmp;
    else
        return false;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    // The order of the tests matters: a file that did not open never reaches the reader, and the
    // size is looked at only after a successful read.
    return file && reader(file.get(), sheet) && !sheet.Empty();
}

// The sheet must hold five columns and four rows, each with the line before it. Frames of 16x32
// need at least 85x132 pixels; a closing line at the right or bottom edge is not required.
bool Import(const std::string& path, int width, int height, RGBA transparent,
            Spriteset& spriteset) {
    Surface sheet;
    if (!ReadSheet(path, sheet))
        return false;
    // Compared in 64 bits so huge frame sizes cannot overflow.
    if (width <= 0 || height <= 0 || sheet.Width() < 5LL * width + 5 ||
        sheet.Height() < 4LL * height + 4)
        return false;

    // Done on the whole sheet before cutting, so repeated cells all copy the cleared alpha. The
    // colour channels keep their values.
    RGBA* pixels = sheet.Pixels();
    for (size_t i = 0, n = static_cast<size_t>(sheet.Width()) * sheet.Height(); i < n; ++i)
        if (pixels[i].red == transparent.red && pixels[i].green == transparent.green &&
            pixels[i].blue == transparent.blue)
            pixels[i].alpha = 0;

    spriteset.SetFrameSize(width, height);
    spriteset.SetBase(SpritesetBase{});
    auto& directions = spriteset.Directions();
    directions.assign(8, Spriteset::Direction());
    for (int d = 0; d < 8; ++d) {
        for (int f = 0; f < 8; ++f) {
            SpritesetFrame frame(width, height, FrameDelay);
            // The leading 1 skips the outer line and each step adds one separator. With a width of
            // 16, column 3 starts at 1 + 3 * 17 = 52.
            int left = 1 + FrameColumn[f] * (width + 1);
            int top = 1 + DirectionRow[d] * (height + 1);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    frame.At(x, y) = sheet.At(left + x, top + y);
            directions[d].push_back(std::move(frame));
        }
    }
    return true;
}

} // namespace

// Needs four arguments besides the program name, with the colour as an optional fifth.
int Run(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        PrintSyntax();
        return 1;
    }
    // This default applies only when the colour is left out; a colour of the wrong length becomes
    // black instead.
    RGBA transparent = argc == 6 ? ParseTransparentColor(argv[5]) : RGBA{0x00, 0x9B, 0x43, 255};
    Spriteset spriteset;
    // An unreadable picture, a bad frame size and a sheet that is too small all end in this one
    // message.
    if (!Import(argv[1], ParseFrameSide(argv[2]), ParseFrameSide(argv[3]), transparent,
                spriteset)) {
        std::printf("Error: Could not import Image '%s' \n", argv[1]);
        return 1;
    }
    if (!spriteset.Save(argv[4])) {
        std::printf("Error: Could not save RSS '%s'\n", argv[4]);
        return 1;
    }
    return 0;
}

} // namespace talvex::tools
