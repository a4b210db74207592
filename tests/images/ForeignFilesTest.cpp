// Pictures as other programs write them (ImageMagick, PIL, netpbm), read by
// Surface::Load and compared pixel for pixel with what an independent
// decoder makes of the same file (ImageMagick, or netpbm's own PCX reader).
#include "common/FileHandle.h"
#include "common/Surface.h"
#include "support/Scratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace talvex;
using namespace talvex::test;

namespace {

bool Have(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

bool HavePil() {
    // Asks the same interpreter, by full path, that the write commands in Cases use; another
    // python3 on the PATH could have different modules.
    return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}

// The parentheses put the whole command, with its own && and pipes, behind the cd and the
// redirection. The command is not quoted again, so it may hold both kinds of quotes, but dir must
// not contain a single quote. For a pipeline, only the last program's status counts.
bool RunIn(const std::string& dir, const std::string& command) {
    return std::system(("cd '" + dir + "' && (" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

// A file that cannot be opened gives an empty vector, which the size check in the test then
// reports.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A 13 x 7 picture with a gradient, a half-transparent square, a line and a
// fully transparent corner: odd width, so every row needs padding.
const char* const Source =
    "convert -size 13x7 gradient:red-blue -fill 'rgba(0,255,0,0.5)' -draw 'rectangle 2,1 8,5' "
    "-fill none -stroke yellow -draw 'line 0,6 12,0' -alpha set -region 10x3+0+0 "
    "-alpha transparent +region src.png && convert src.png -alpha off opaque.png";

// One picture to check: write creates it from src.png or opaque.png, and decode turns it into the
// raw pixels to compare with. FILE in decode stands for the file name and is filled in by Replace.
struct Case {
    const char* file;
    const char* write;  // shell command run in the scratch folder
    const char* decode; // writes FILE.rgba: 8-bit red, green, blue, alpha
    bool needsPil = false;
};

const char* const Magick = "convert FILE -depth 8 rgba:FILE.rgba";
const char* const Netpbm = "pcxtoppm FILE | convert - -depth 8 rgba:FILE.rgba";
const char* const Pil =
    "/usr/bin/python3 -c \"from PIL import Image; "
    "open('FILE.rgba', 'wb').write(Image.open('FILE').convert('RGBA').tobytes())\"";

const std::vector<Case> Cases = {
    // PNG: palette alpha, grey below 8 bits, interlacing, colour keys.
    {"palette-alpha.png", "convert src.png PNG8:palette-alpha.png", Magick},
    {"grey1.png",
     "convert opaque.png -colorspace gray -define png:color-type=0 -define png:bit-depth=1 "
     "grey1.png",
     Magick},
    {"grey2.png",
     "convert opaque.png -colorspace gray -define png:color-type=0 -define png:bit-depth=2 "
     "grey2.png",
     Magick},
    {"grey4.png",
     "convert opaque.png -colorspace gray -define png:color-type=0 -define png:bit-depth=4 "
     "grey4.png",
     Magick},
    {"interlaced.png", "convert src.png -depth 8 -interlace PNG interlaced.png", Magick},
    {"grey-key.png",
     "/usr/bin/python3 -c \"from PIL import Image; i=Image.open('opaque.png').convert('L'); "
     "i.save('grey-key.png', transparency=i.getpixel((0,0)))\"",
     Magick, true},
    {"rgb-key.png",
     "/usr/bin/python3 -c \"from PIL import Image; i=Image.open('opaque.png').convert('RGB'); "
     "i.save('rgb-key.png', transparency=i.getpixel((12,6)))\"",
     Magick, true},
    {"pil-palette.png",
     "/usr/bin/python3 -c \"from PIL import Image; i=Image.open('src.png').convert('RGBA')"
     ".quantize(8); i.info['transparency']=0; i.save('pil-palette.png', transparency=0)\"",
     Magick, true},
    // BMP: ImageMagick's defaults and subtypes.
    {"rle8.bmp", "convert opaque.png -type Palette bmp:rle8.bmp", Magick},
    {"four.bmp", "convert opaque.png -colors 16 -type Palette bmp:four.bmp", Magick},
    {"two.bmp", "convert opaque.png -colors 2 -type Palette bmp:two.bmp", Magick},
    {"mono.bmp", "convert opaque.png -monochrome bmp:mono.bmp", Magick},
    {"rgb565.bmp", "convert opaque.png -define bmp:subtype=RGB565 bmp:rgb565.bmp", Magick},
    {"rgb555.bmp", "convert opaque.png -define bmp:subtype=RGB555 bmp:rgb555.bmp", Magick},
    {"alpha32.bmp", "convert src.png bmp:alpha32.bmp", Magick},
    {"plain24.bmp", "convert opaque.png bmp3:plain24.bmp", Magick},
    // PCX: netpbm's 16-colour (four planes of one bit) and two-colour forms.
    {"sixteen.pcx",
     "convert opaque.png -colors 12 ppm:opaque12.ppm && ppmtopcx opaque12.ppm "
     "> sixteen.pcx",
     Netpbm},
    {"two.pcx", "convert opaque.png -colors 2 ppm:opaque2.ppm && ppmtopcx opaque2.ppm > two.pcx",
     Netpbm},
    {"mono.pcx", "convert opaque.png -monochrome pbm:- | ppmtopcx > mono.pcx", Netpbm},
    // PIL's two-colour PCX gives both header colours as black; PIL and netpbm
    // read it as black and white (ImageMagick 6 reads every two-colour PCX
    // with the colours swapped, so it is no reference here).
    {"pil-mono.pcx",
     "/usr/bin/python3 -c \"from PIL import Image; "
     "Image.open('opaque.png').convert('1').save('pil-mono.pcx')\"",
     Pil, true},
    {"pil-mono-netpbm.pcx",
     "/usr/bin/python3 -c \"from PIL import Image; "
     "Image.open('opaque.png').convert('1').save('pil-mono-netpbm.pcx')\"",
     Netpbm, true},
    {"palette.pcx", "convert opaque.png -colors 200 pcx:palette.pcx", Magick},
    {"rgb.pcx", "convert opaque.png -type TrueColor pcx:rgb.pcx", Magick},
};

// With mono.bmp, "convert FILE -depth 8 rgba:FILE.rgba" becomes "convert mono.bmp -depth 8
// rgba:mono.bmp.rgba". Each search starts again from the beginning, so a file name that itself
// contains FILE would never let the loop end.
std::string Replace(std::string text, const std::string& file) {
    for (size_t at; (at = text.find("FILE")) != std::string::npos;)
        text.replace(at, 4, file);
    return text;
}

TEST(ForeignImages, MatchAnIndependentDecoderPixelForPixel) {
    if (!Have("convert") || !Have("ppmtopcx") || !Have("pcxtoppm"))
        GTEST_SKIP() << "ImageMagick or netpbm is not installed (scripts/install-deps)";
    const bool pil = HavePil();
    std::string dir = ScratchRoot() + "/foreign";
    // Starts from an empty folder; otherwise a picture left by an earlier run could be compared in
    // place of a new one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(RunIn(dir, Source));
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.file);
        // Missing PIL fails the case but lets the others run, unlike the missing tools above,
        // which skip the whole test.
        if (c.needsPil && !pil) {
            ADD_FAILURE() << "python3-pil is missing (scripts/install-deps)";
            continue;
        }
        // A failed ASSERT leaves the whole test, so the cases after this one are not tried.
        ASSERT_TRUE(RunIn(dir, c.write)) << c.write;
        ASSERT_TRUE(RunIn(dir, Replace(c.decode, c.file))) << c.decode;
        std::vector<uint8_t> expected = ReadAll(dir + "/" + c.file + ".rgba");
        FilePtr file(std::fopen((dir + "/" + c.file).c_str(), "rb"));
        Surface s;
        ASSERT_TRUE(file && s.Load(file.get()));
        // These two checks keep the indexing below inside expected. Source draws 13 x 7, which
        // makes 13 * 7 * 4 = 364 bytes; the width check also catches swapped sides, since 7 x 13
        // has the same byte count.
        ASSERT_EQ(expected.size(), static_cast<size_t>(s.Width()) * s.Height() * 4);
        ASSERT_EQ(s.Width(), 13);
        int wrong = 0;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                // Rows are stored top first without padding, four bytes a pixel: pixel (2, 1)
                // starts at (1 * 13 + 2) * 4 = 60.
                const uint8_t* e = &expected[(static_cast<size_t>(y) * s.Width() + x) * 4];
                RGBA got = s.At(x, y);
                // A fully transparent pixel's colour is not seen.
                bool same =
                    got.alpha == e[3] &&
                    (e[3] == 0 || (got.red == e[0] && got.green == e[1] && got.blue == e[2]));
                // The counter grows for each wrong pixel, but only the first three are printed;
                // the check after the loops gives the full number.
                if (!same && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(got.red) << ","
                                  << int(got.green) << "," << int(got.blue) << "," << int(got.alpha)
                                  << ", not " << int(e[0]) << "," << int(e[1]) << "," << int(e[2])
                                  << "," << int(e[3]);
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
