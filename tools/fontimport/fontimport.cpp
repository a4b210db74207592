// fontimport: rasterises a TrueType/OpenType font at one pixel size into a
// .rfn font, optionally with an outline or shadow and a preview sheet.
#include "CharacterList.h"
#include "GlyphRenderer.h"
#include "common/FontWriter.h"
#include "common/PngWriter.h"
#include "tools/common/CommandLine.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/ToolMain.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace talvex::tools {

namespace {

const char* const Tool = "fontimport";

void PrintHelp() {
    std::printf(
        "Usage: fontimport [options] FONTFILE OUTPUT.rfn\n"
        "\n"
        "Rasterises the 256 Latin-1 characters of a TrueType or OpenType font into a .rfn\n"
        "font (version 2), with the characters Windows-1252 puts in slots 128 to 159\n"
        "(dashes, quotation marks, ellipsis, euro sign...): white glyphs whose alpha is the "
        "glyph's coverage, each as wide\n"
        "as its advance, all of one height that holds the ink of every glyph (accents\n"
        "included). Control characters the font lacks are empty and as wide as a space.\n"
        "DrawTextBox steps lines by 12 pixels whatever the font's height, so the default\n"
        "size is the largest whose glyphs (with outline or shadow) fit 12 pixels.\n"
        "\n"
        "Options:\n"
        "  --size PIXELS    pixel size (em height) to rasterise at, 1 to 512 (default: the\n"
        "                   largest whose glyphs fit DrawTextBox's 12-pixel line)\n"
        "  --height PIXELS  glyph height, 1 to 1024, baseline where the font's line puts\n"
        "                   it; ink above or below is cut, with a count of such glyphs\n"
        "  --mono           monochrome glyphs (alpha 0 or 255) instead of antialiased ones\n"
        "  --outline N      a black outline N pixels wide around every glyph (1 to 16)\n"
        "  --shadow N       a black shadow N pixels right and down (1 to 16)\n"
        "  --face INDEX     face number within a font collection (default 0)\n"
        "  --chars LIST     an extended font (version 3) holding the 256 characters and\n"
        "                   those LIST names: a UTF-8 text file (all its characters) or\n"
        "                   code point ranges such as U+0400-U+04FF,U+2116\n"
        "  --preview FILE   also write a PNG sheet of all glyphs, 16 to a row\n"
        "  --quiet          do not print warnings\n"
        "  --help           show this text\n");
}

// 16 cells a row of the largest glyph's size with one-pixel grid lines; the
// glyphs drawn over a dark background so white text shows.
std::vector<RGBA> PreviewSheet(const std::vector<FontGlyph>& glyphs, int& width, int& height) {
    int cellWidth = 1, cellHeight = 1;
    for (const FontGlyph& glyph : glyphs) {
        cellWidth = std::max(cellWidth, glyph.width);
        cellHeight = std::max(cellHeight, glyph.height);
    }
    // Rounds up, so 257 glyphs take 17 rows. A cell brings one grid line with it and a last line
    // closes the sheet: cells 9 wide make it 16 * 10 + 1 = 161 pixels wide.
    const int rows = static_cast<int>((glyphs.size() + 15) / 16);
    width = 16 * (cellWidth + 1) + 1;
    height = rows * (cellHeight + 1) + 1;
    // The sheet starts in the grid's colour and the cells are painted over it; the lines are what
    // remains, as are the unused places in the last row.
    std::vector<RGBA> sheet(static_cast<size_t>(width) * height, RGBA{96, 96, 96, 255});
    for (int code = 0; code < static_cast<int>(glyphs.size()); ++code) {
        // `code` is the position in the list, which for an extended font need not be the code
        // point. With 9x14 cells, glyph 17 goes to column 1 of row 1: left 1 + 10 = 11, top 1 + 15
        // = 16.
        int left = 1 + (code % 16) * (cellWidth + 1);
        int top = 1 + (code / 16) * (cellHeight + 1);
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
                sheet[static_cast<size_t>(top + y) * width + left + x] = RGBA{32, 32, 48, 255};
        const FontGlyph& glyph = glyphs[code];
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const RGBA& src = glyph.pixels[static_cast<size_t>(y) * glyph.width + x];
                RGBA& dst = sheet[static_cast<size_t>(top + y) * width + left + x];
                // Blends with the cell background already in the sheet: white at alpha 128 over 32
                // gives (255 * 128 + 32 * 127) / 255 = 143. The products are computed in int, so
                // they do not overflow a byte.
                auto mix = [&](uint8_t s, uint8_t d) {
                    return static_cast<uint8_t>((s * src.alpha + d * (255 - src.alpha)) / 255);
                };
                dst = RGBA{mix(src.red, dst.red), mix(src.green, dst.green),
                           mix(src.blue, dst.blue), 255};
            }
        }
    }
    return sheet;
}

struct Settings {
    GlyphOptions glyphs;
    std::string previewPath;
    std::string charsSpec; // --chars: an extended font
    bool extended = false;
    bool quiet = false;
};

// The callbacks keep a reference to `settings`, so it must live at least until the command line
// has been parsed.
void AddOptions(CommandLine& line, Settings& settings) {
    line.Flag("--quiet", [&settings] { settings.quiet = true; });
    line.Flag("--mono", [&settings] { settings.glyphs.monochrome = true; });
    // The numbers: option, least and greatest value, and the field it sets.
    struct Number {
        const char* name;
        long min, max;
        // A pointer to member, so that one callback body serves the five fields.
        int GlyphOptions::*field;
    };
    // The least value of --size and --height is 1, which leaves 0 in the field to mean that the
    // option was not given; likewise for the outline and the shadow. The same bounds go into the
    // error text and the check.
    for (const Number& n : {Number{"--size", 1, 512, &GlyphOptions::pixelSize},
                            Number{"--height", 1, 1024, &GlyphOptions::cellHeight},
                            Number{"--outline", 1, 16, &GlyphOptions::outline},
                            Number{"--shadow", 1, 16, &GlyphOptions::shadow},
                            Number{"--face", 0, 65535, &GlyphOptions::faceIndex}})
        line.Option(n.name,
                    std::string(n.name) + " needs a number from " + std::to_string(n.min) + " to " +
                        std::to_string(n.max),
                    [&settings, n](const std::string& value) {
                        // `n` is captured by value because the loop's list is gone when the
                        // callback runs. A refused value leaves the field as it was.
                        long number = 0;
                        if (!ParseInt(value, n.min, n.max, number))
                            return false;
                        settings.glyphs.*n.field = static_cast<int>(number);
                        return true;
                    });
    line.Option("--chars", "--chars needs a file or code point ranges",
                [&settings](const std::string& value) {
                    settings.charsSpec = value;
                    return settings.extended = true;
                });
    line.Option("--preview", "--preview needs a file name", [&settings](const std::string& value) {
        settings.previewPath = value;
        return true;
    });
}

// The characters to draw, slot by slot, and for an extended font the code
// each glyph stands for; 0, or the failure's status.
int Characters(const Settings& settings, std::vector<char32_t>& drawn,
               std::vector<char32_t>& codes) {
    // For the 256-glyph font `codes` stays empty, as the glyph's position is its slot.
    drawn = ByteFontCharacters();
    if (!settings.extended)
        return 0;
    // Tells a malformed list, which is a usage error, from a file that could not be used, which is
    // reported with its name.
    bool badList = false;
    Result<std::vector<char32_t>> listed = ReadCharacterList(settings.charsSpec, badList);
    if (!listed)
        return badList ? UsageError(Tool, listed.Error())
                       : Fail(Tool, settings.charsSpec, listed.Error());
    drawn.clear();
    // The two lists grow together, so entry i of both belongs to glyph i. They differ where a slot
    // shows a Windows-1252 character: code 128 is drawn as U+20AC.
    for (const FontCharacter& c : ExtendedFontCharacters(*listed)) {
        codes.push_back(c.code);
        drawn.push_back(c.drawn);
    }
    // Counted after the merge, since the list may repeat characters or name some of the 256, and
    // those take no extra glyph.
    if (codes.size() > MaxExtendedFontGlyphs)
        return Fail(Tool, settings.charsSpec,
                    "names " + std::to_string(codes.size()) +
                        " characters with the 256 of every font; a font holds at most " +
                        std::to_string(MaxExtendedFontGlyphs));
    return 0;
}

// Reports on stderr what the rendering lost; none of it changes the exit status.
void Warn(const Settings& settings, const std::string& font, const GlyphReport& report) {
    if (settings.quiet)
        return;
    // Without --chars, missing characters give no warning, although the report counts them.
    if (settings.extended && report.missing > 0)
        std::fprintf(stderr,
                     "%s: %s: warning: the font lacks %d of the characters; they show its "
                     "missing-glyph shape\n",
                     Tool, font.c_str(), report.missing);
    if (report.rowsLost > 0)
        std::fprintf(stderr,
                     "%s: %s: warning: %d glyphs lost rows of ink outside the %d-pixel "
                     "height\n",
                     Tool, font.c_str(), report.rowsLost, report.cellHeight);
    if (report.columnsLost > 0)
        std::fprintf(stderr,
                     "%s: %s: warning: %d glyphs have ink wider than their advance; "
                     "it was cut\n",
                     Tool, font.c_str(), report.columnsLost);
}

} // namespace

// Settles the options and the characters before the font is opened, so mistakes there are reported
// first. Warnings are printed before encoding and therefore appear even if a later step fails.
int Run(int argc, char** argv) {
    Settings settings;
    CommandLine line(Tool, PrintHelp);
    AddOptions(line, settings);
    std::vector<std::string> plain;
    if (std::optional<int> end = line.Parse(argc, argv, plain))
        return *end;
    if (plain.size() != 2)
        return UsageError(Tool, "give a font file and the .rfn file to write");
    // The fields are nonzero just when their options were given. With both set, Compose would make
    // room for the two effects but draw the outline alone.
    if (settings.glyphs.outline && settings.glyphs.shadow)
        return UsageError(Tool, "--outline and --shadow do not go together");

    // The glyphs' characters: the 256 slots, or those of an extended font.
    std::vector<char32_t> drawn, codes;
    if (int status = Characters(settings, drawn, codes))
        return status;
    // Glyphs come back in the order of `drawn`, which is what pairs them with `codes` for the
    // extended font.
    Result<RenderedFont> font = RenderGlyphs(plain[0], settings.glyphs, drawn);
    if (!font)
        return Fail(Tool, plain[0], font.Error());
    Warn(settings, plain[0], font->report);
    const std::vector<FontGlyph>& glyphs = font->glyphs;
    std::vector<uint8_t> bytes;
    if (settings.extended ? !EncodeExtendedFont(glyphs, codes, bytes)
                          : !EncodeFont(glyphs, 2, bytes))
        return Fail(Tool, plain[1], "glyphs too large for the font format");
    if (int status = WriteOutput(Tool, plain[1], bytes))
        return status;
    // The font is already written here, so a failure of the preview ends the run with an error but
    // leaves the font file in place.
    if (!settings.previewPath.empty()) {
        int width = 0, height = 0;
        std::vector<RGBA> sheet = PreviewSheet(glyphs, width, height);
        if (!WritePng(settings.previewPath, width, height, sheet))
            return Fail(Tool, settings.previewPath, "cannot be written");
    }
    return 0;
}

} // namespace talvex::tools
