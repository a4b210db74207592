// flicencode: encodes a sequence of PNG frames of one size as an 8-bit FLC
// animation with one palette for the whole sequence.
#include "Palette.h"
#include "common/FlicWriter.h"
#include "common/Surface.h"
#include "tools/common/CommandLine.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/ToolMain.h"

#include <cstdio>
#include <string>
#include <vector>

namespace talvex::tools {

namespace {

const char* const Tool = "flicencode";

void PrintHelp() {
    std::printf("Usage: flicencode [options] OUTPUT.flc FRAME.png [FRAME.png ...]\n"
                "\n"
                "Encodes the frames, in the order given, as an 8-bit FLC animation that loops.\n"
                "All frames must have the same size. One palette of up to 256 colours is chosen\n"
                "for the whole sequence (exactly the frames' colours when they have no more than\n"
                "256); transparent pixels are drawn over black.\n"
                "\n"
                "Options:\n"
                "  --speed MS   milliseconds each frame is shown, 1 to 65535 (default 100)\n"
                "  --help       show this text\n");
}

// The picture with its alpha flattened onto black.
RgbFrame FlatFrame(const Surface& surface) {
    RgbFrame frame;
    frame.width = surface.Width();
    frame.height = surface.Height();
    // Widened before the product, so width * height is not computed in int.
    frame.pixels.assign(surface.Pixels(),
                        surface.Pixels() + static_cast<size_t>(frame.width) * frame.height);
    // Scales the channels by alpha in int arithmetic, rounding down: 200 at alpha 128 becomes
    // 25600 / 255 = 100. Alpha 255 leaves a channel unchanged and 0 makes it black. Alpha is set
    // to 255 last, since the three products need the old value.
    for (RGBA& pixel : frame.pixels) {
        pixel.red = static_cast<uint8_t>(pixel.red * pixel.alpha / 255);
        pixel.green = static_cast<uint8_t>(pixel.green * pixel.alpha / 255);
        pixel.blue = static_cast<uint8_t>(pixel.blue * pixel.alpha / 255);
        pixel.alpha = 255;
    }
    return frame;
}

} // namespace

// Checks the command line, loads and flattens the frames, quantises them together and encodes the
// result. The frames stay in memory together because the palette depends on the whole sequence.
// The output is written last, so an earlier error returns before WriteOutput is reached.
int Run(int argc, char** argv) {
    long speed = 100;
    CommandLine line(Tool, PrintHelp);
    // Writes into `speed`, which keeps 100 when the option is absent.
    line.Option("--speed", "--speed needs milliseconds from 1 to 65535",
                [&](const std::string& value) { return ParseInt(value, 1, 65535, speed); });
    std::vector<std::string> plain;
    if (std::optional<int> end = line.Parse(argc, argv, plain))
        return *end;
    // With two names at least, the subtractions below cannot wrap and frames[0] exists.
    if (plain.size() < 2)
        return UsageError(Tool, "give the output file and at least one frame");
    if (plain.size() - 1 > MaxFlicFrames)
        return UsageError(Tool, "at most 65535 frames");

    const std::string& output = plain[0];
    std::vector<RgbFrame> frames(plain.size() - 1);
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string& path = plain[i + 1];
        Result<Surface> picture = ReadPicture(path);
        if (!picture)
            return Fail(Tool, path, picture.Error());
        frames[i] = FlatFrame(*picture);
        // The side limit is tested before the comparison, so an oversized first frame is reported
        // as such. Frame 0 then compares equal to itself, and a later frame that differs is
        // reported with both sizes.
        if (frames[i].width > MaxFlicSide || frames[i].height > MaxFlicSide)
            return Fail(Tool, path, "larger than 65535 pixels on a side");
        if (frames[i].width != frames[0].width || frames[i].height != frames[0].height)
            return Fail(Tool, path,
                        "is " + std::to_string(frames[i].width) + "x" +
                            std::to_string(frames[i].height) + ", the first frame " +
                            std::to_string(frames[0].width) + "x" +
                            std::to_string(frames[0].height));
    }
    Result<QuantizedFrames> quantized = QuantizeFrames(frames);
    // Quantising works on the sequence as a whole, so a failure is reported under the first
    // frame's path, whichever frame caused it.
    if (!quantized)
        return Fail(Tool, plain[1], quantized.Error());
    std::vector<uint8_t> bytes;
    if (!EncodeFlc(frames[0].width, frames[0].height, static_cast<uint32_t>(speed),
                   quantized->palette, quantized->indices, bytes))
        return Fail(Tool, output, "the animation is too large for the format");
    return WriteOutput(Tool, output, bytes);
}

} // namespace talvex::tools
