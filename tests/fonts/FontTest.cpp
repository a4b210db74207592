// Fonts: loading, recolouring, measuring and the text box layout; drawing
// checked on the headless driver's screen.
#include "graphics/Font.h"
#include "support/FontFiles.h"
#include "support/HeadlessScreen.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::test;

namespace {

RGBA Px(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return RGBA{r, g, b, a};
}

TEST(FontLoad, RefusesIncompleteOrForeignFiles) {
    const Bytes good = MakeBlockFont(2, 3);
    Bytes badMagic = good;
    badMagic[1] = 'x';
    Bytes version3 = good;
    version3[4] = 3;
    Bytes truncated(good.begin(), good.end() - 1);
    // Glyph 0 claims 60000 x 60000 pixels that the file does not hold.
    Bytes huge = good;
    huge[256] = huge[258] = 0x60;
    huge[257] = huge[259] = 0xEA;
    const std::vector<Bytes> bad = {
        MakeFont(1, 255,
                 [](int) {
                     return GlyphSpec{2, 3};
                 }),
        MakeFont(1, 257,
                 [](int) {
                     return GlyphSpec{2, 3};
                 }),
        badMagic,
        version3,
        truncated,
        Bytes(100, 0),
        huge,
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        Font font;
        EXPECT_FALSE(font.Load(FileWith(bad[i]))) << i;
        EXPECT_FALSE(font.IsLoaded()) << i;
        EXPECT_FALSE(font.SetColor(OpaqueWhite)) << i;
        EXPECT_FALSE(font.DrawText(0, 0, "a")) << i;
        EXPECT_FALSE(font.DrawTextBox(0, 0, 10, 10, 0, "a")) << i;
    }
    Font font;
    EXPECT_FALSE(font.Load(nullptr));
    ASSERT_TRUE(font.Load(FileWith(good)));
    EXPECT_EQ(font.Height(), 3);
    EXPECT_EQ(font.StringWidth("abc"), 6);
}

TEST(FontLoad, FailedLoadKeepsThePreviousFont) {
    Font font;
    ASSERT_TRUE(font.Load(FileWith(MakeBlockFont(4, 5))));
    ASSERT_TRUE(font.SetColor(Px(255, 0, 0)));
    EXPECT_FALSE(font.Load(FileWith(MakeFont(1, 257, [](int) { return GlyphSpec{9, 9}; }))));
    EXPECT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.Height(), 5);
    EXPECT_EQ(font.StringWidth("ab"), 8);
}

TEST(FontLoad, MeasuresEveryByteWithItsOwnGlyph) {
    // Glyph c is (c % 7) wide and (c % 11) high; high bytes count as 128..255.
    Font font;
    ASSERT_TRUE(font.Load(FileWith(MakeFont(2, 256, [](int c) {
        return GlyphSpec{c % 7, c % 11};
    }))));
    EXPECT_EQ(font.Height(), 10);
    EXPECT_EQ(font.StringWidth(""), 0);
    const std::string high = {static_cast<char>(200), static_cast<char>(255)};
    EXPECT_EQ(font.StringWidth(high), 200 % 7 + 255 % 7);
    EXPECT_EQ(font.StringWidth("\n"), 10 % 7);
    EXPECT_EQ(Font().StringWidth("abc"), 0);
    EXPECT_EQ(Font().Height(), 0);
}

TEST(FontColor, RecolourFormula) {
    struct Case {
        RGBA pixel, color, expected;
    };
    const Case cases[] = {
        // Nearly opaque white: (1 * R + 255 * 254) / 256, alpha (254 * A) / 256.
        {Px(0, 100, 255, 255), Px(255, 255, 255, 254), Px(253, 253, 254, 253)},
        // Alpha 0: channels become 255 * R / 256, alpha 0.
        {Px(255, 128, 0, 255), Px(10, 20, 30, 0), Px(254, 127, 0, 0)},
        // Opaque red on white.
        {Px(255, 255, 255, 200), Px(255, 0, 0, 255), Px(254, 0, 0, 199)},
        {Px(40, 80, 120, 0), Px(0, 0, 0, 128), Px(19, 39, 59, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(RecolorGlyphPixel(c.pixel, c.color)), Show(c.expected));
}

TEST(FontWords, SplitsOnBlanksAndKeepsNewlines) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    const std::string high = "\xE9t\xE9";
    const Case cases[] = {
        {"one two", {"one", "two"}},
        {"one  \t two ", {"one", "two"}},
        {" lead", {"", "lead"}},
        {"a\nb", {"a", "\n", "b"}},
        {"a \n\n b", {"a", "\n", "\n", "b"}},
        {high + " x", {high, "x"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextBoxWords(c.text), c.words) << c.text;
}

using Placed = std::vector<Font::PlacedWord>;

std::vector<std::tuple<int, int, std::string>> Flat(const Placed& placed) {
    std::vector<std::tuple<int, int, std::string>> out;
    for (const auto& p : placed)
        out.emplace_back(p.x, p.y, p.text);
    return out;
}

TEST(FontTextBox, BreaksLinesWithAFixedTwelvePixelStep) {
    // Every glyph 5 wide, 20 high: the line step stays 12.
    Font font;
    ASSERT_TRUE(font.Load(FileWith(MakeBlockFont(5, 20))));
    using T = std::tuple<int, int, std::string>;
    // A box narrower than the first word: it starts one line down.
    EXPECT_EQ(Flat(font.LayoutTextBox(10, 20, 8, 3, "one two")),
              (std::vector<T>{{10, 35, "one"}, {10, 47, "two"}}));
    // Words fit: "ab" (10) + space (5), "cd" at 15; "ef" would end at 40 > 35.
    EXPECT_EQ(Flat(font.LayoutTextBox(0, 0, 35, 0, "ab cd ef")),
              (std::vector<T>{{0, 0, "ab"}, {15, 0, "cd"}, {0, 12, "ef"}}));
    // A newline starts a new line and is drawn there; the next word follows
    // it after glyph 10 and a space.
    EXPECT_EQ(Flat(font.LayoutTextBox(0, 0, 100, 0, "a\nb")),
              (std::vector<T>{{0, 0, "a"}, {0, 12, "\n"}, {10, 12, "b"}}));
    // A word longer than any buffer is placed whole.
    const std::string longWord(2000, 'w');
    Placed placed = font.LayoutTextBox(0, 0, 50, 0, longWord + " z");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].text, longWord);
    EXPECT_EQ(placed[0].y, 12);
    EXPECT_EQ(placed[1].y, 24);
}

class FontDrawing : public ::testing::Test {
protected:
    HeadlessScreen screen{64, 48};
    void SetUp() override {
        ASSERT_TRUE(screen.Loaded());
        screen.Fill(OpaqueBlack);
    }
};

// Glyph c: 3 wide, 2 high, every pixel (c, 255 - c, 50), opaque; glyph 'b'
// is 1 wide.
Bytes ColouredFont() {
    return MakeFont(2, 256, [](int c) {
        GlyphSpec g{c == 'b' ? 1 : 3, 2};
        g.pixel = [c](int, int) {
            return RGBA{static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c), 50, 255};
        };
        return g;
    });
}

TEST_F(FontDrawing, DrawTextPlacesGlyphsSideBySide) {
    Font font;
    ASSERT_TRUE(font.Load(FileWith(ColouredFont())));
    ASSERT_TRUE(font.DrawText(4, 6, "abc\n"));
    EXPECT_EQ(Show(screen.At(4, 6)), Show(Px('a', 255 - 'a', 50)));
    EXPECT_EQ(Show(screen.At(6, 7)), Show(Px('a', 255 - 'a', 50)));
    EXPECT_EQ(Show(screen.At(7, 6)), Show(Px('b', 255 - 'b', 50)));
    EXPECT_EQ(Show(screen.At(8, 6)), Show(Px('c', 255 - 'c', 50)));
    EXPECT_EQ(Show(screen.At(11, 6)), Show(Px(10, 245, 50)));
    EXPECT_EQ(Show(screen.At(14, 6)), Show(OpaqueBlack));
    EXPECT_EQ(Show(screen.At(4, 8)), Show(OpaqueBlack));
}

TEST_F(FontDrawing, OpaqueWhiteSelectsThePlainGlyphs) {
    Font font;
    ASSERT_TRUE(font.Load(FileWith(ColouredFont())));
    ASSERT_TRUE(font.SetColor(Px(0, 0, 255)));
    font.DrawText(0, 0, "a");
    // Recoloured by opaque blue: red and green 0, blue and alpha 254.
    RGBA blue = screen.At(0, 0);
    EXPECT_EQ(blue.red, 0);
    EXPECT_EQ(blue.green, 0);
    EXPECT_GT(blue.blue, 250);
    ASSERT_TRUE(font.SetColor(OpaqueWhite));
    font.DrawText(0, 0, "a");
    EXPECT_EQ(Show(screen.At(0, 0)), Show(Px('a', 255 - 'a', 50)));
}

TEST_F(FontDrawing, TextBoxIgnoresItsHeight) {
    Font font;
    ASSERT_TRUE(font.Load(FileWith(MakeBlockFont(2, 2))));
    // Box 3 wide and 1 high: "x" fits, "y" wraps 12 down, "z" 24 down.
    ASSERT_TRUE(font.DrawTextBox(1, 2, 3, 1, 0, "x y z"));
    EXPECT_EQ(Show(screen.At(1, 2)), Show(OpaqueWhite));
    EXPECT_EQ(Show(screen.At(1, 14)), Show(OpaqueWhite));
    EXPECT_EQ(Show(screen.At(1, 26)), Show(OpaqueWhite));
    EXPECT_TRUE(font.DrawTextBox(0, 0, 10, 10, 0, ""));
}

} // namespace
