#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "graphics/Font.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct RfnGlyph {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Parses a version-2 .rfn file, checking its layout on the way.
bool ParseRfn(const std::vector<uint8_t>& file, std::vector<RfnGlyph>& glyphs) {
    if (file.size() < 256 || std::string(file.begin(), file.begin() + 4) != ".rfn" ||
        U16At(file, 4) != 2 || U16At(file, 6) != 256)
        return false;
    size_t at = 256;
    for (int c = 0; c < 256; ++c) {
        if (at + 32 > file.size())
            return false;
        RfnGlyph g;
        g.width = U16At(file, at);
        g.height = U16At(file, at + 2);
        at += 32;
        size_t size = static_cast<size_t>(g.width) * g.height * 4;
        if (at + size > file.size())
            return false;
        g.rgba.assign(file.begin() + at, file.begin() + at + size);
        at += size;
        glyphs.push_back(std::move(g));
    }
    return at == file.size();
}

int Coverage(const RfnGlyph& g) {
    int sum = 0;
    for (size_t i = 3; i < g.rgba.size(); i += 4)
        sum += g.rgba[i];
    return sum;
}

TEST(Fontimport, RasterisesLatin1AtTwoSizes) {
    std::string dir = ScratchDir("font-sizes");
    std::vector<std::vector<RfnGlyph>> fonts;
    for (const char* size : {"10", "24"}) {
        std::string out = dir + "/f" + size + ".rfn";
        ToolResult r = RunTool("fontimport", {"--size", size, DejaVu, out});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<RfnGlyph> glyphs;
        ASSERT_TRUE(ParseRfn(ReadBytes(out), glyphs)) << size;
        fonts.push_back(glyphs);
    }
    for (const auto& glyphs : fonts) {
        int height = glyphs[0].height;
        for (const RfnGlyph& g : glyphs)
            EXPECT_EQ(g.height, height); // one line height
        // white, coverage as alpha
        for (size_t i = 0; i < glyphs['A'].rgba.size(); i += 4)
            ASSERT_TRUE(glyphs['A'].rgba[i] == 255 && glyphs['A'].rgba[i + 1] == 255 &&
                        glyphs['A'].rgba[i + 2] == 255);
        EXPECT_GT(Coverage(glyphs['A']), 0);
        EXPECT_GT(Coverage(glyphs[0xE9]), 0); // é
        // control characters the font lacks: empty, as wide as a space
        for (int c : {1, 9, 31, 127, 150}) {
            EXPECT_EQ(glyphs[c].width, glyphs[' '].width) << c;
            EXPECT_EQ(Coverage(glyphs[c]), 0) << c;
        }
        EXPECT_GT(glyphs['W'].width, glyphs['i'].width);
    }
    EXPECT_GT(fonts[1][0].height, fonts[0][0].height);

    // The engine's font reader takes both and measures as the file says.
    for (size_t i = 0; i < fonts.size(); ++i) {
        Font font;
        std::string path = dir + "/f" + (i == 0 ? "10" : "24") + ".rfn";
        ASSERT_TRUE(font.Load(FilePtr(std::fopen(path.c_str(), "rb"))));
        EXPECT_EQ(font.Height(), fonts[i][0].height);
        EXPECT_EQ(font.StringWidth("W\xE9 i"), fonts[i]['W'].width + fonts[i][0xE9].width +
                                                   fonts[i][' '].width + fonts[i]['i'].width);
    }
    EXPECT_GT(fonts[1]['M'].width, fonts[0]['M'].width);
}

TEST(Fontimport, MonochromeOutlineShadowAndPreview) {
    std::string dir = ScratchDir("font-effects");
    std::vector<RfnGlyph> plain, mono, outline, shadow;
    ASSERT_EQ(RunTool("fontimport", {"--size", "14", DejaVu, dir + "/p.rfn"}).status, 0);
    ASSERT_EQ(RunTool("fontimport", {"--size", "14", "--mono", DejaVu, dir + "/m.rfn"}).status, 0);
    ToolResult r = RunTool("fontimport", {"--size", "14", "--outline", "2", "--preview",
                                          dir + "/preview.png", DejaVu, dir + "/o.rfn"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(
        RunTool("fontimport", {"--size", "14", "--shadow", "1", DejaVu, dir + "/s.rfn"}).status, 0);
    ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/p.rfn"), plain));
    ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/m.rfn"), mono));
    ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/o.rfn"), outline));
    ASSERT_TRUE(ParseRfn(ReadBytes(dir + "/s.rfn"), shadow));

    for (size_t i = 3; i < mono['g'].rgba.size(); i += 4)
        ASSERT_TRUE(mono['g'].rgba[i] == 0 || mono['g'].rgba[i] == 255);
    EXPECT_EQ(outline['A'].width, plain['A'].width + 4);
    EXPECT_EQ(outline['A'].height, plain['A'].height + 4);
    EXPECT_EQ(shadow['A'].width, plain['A'].width + 1);
    bool black = false;
    for (size_t i = 0; i < outline['A'].rgba.size(); i += 4)
        black |= outline['A'].rgba[i] == 0 && outline['A'].rgba[i + 3] == 255;
    EXPECT_TRUE(black);
    EXPECT_GT(Coverage(outline['A']), Coverage(plain['A']));

    std::vector<uint8_t> png = ReadBytes(dir + "/preview.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

TEST(Fontimport, Refusals) {
    std::string dir = ScratchDir("font-refusals");
    WriteBytes(dir + "/fake.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    ToolResult r = RunTool("fontimport", {dir + "/fake.ttf", dir + "/out.rfn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "fontimport: " + dir + "/fake.ttf: not a font that FreeType can read\n");
    EXPECT_TRUE(ListDir(dir) == std::vector<std::string>{"fake.ttf"});

    r = RunTool("fontimport", {DejaVu, dir + "/missing/out.rfn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "fontimport: " + dir + "/missing/out.rfn: cannot be written\n");

    EXPECT_EQ(RunTool("fontimport", {DejaVu}).status, 2);
    EXPECT_EQ(RunTool("fontimport", {"--size", "0", DejaVu, dir + "/x.rfn"}).status, 2);
    EXPECT_EQ(
        RunTool("fontimport", {"--outline", "1", "--shadow", "1", DejaVu, dir + "/x.rfn"}).status,
        2);
    EXPECT_EQ(RunTool("fontimport", {"--help"}).status, 0);
}

} // namespace
