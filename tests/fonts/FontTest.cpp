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

// Characters below 256 back to bytes, for comparing with byte texts.
std::string Bytes8(const std::u32string& text) {
    std::string bytes;
    for (char32_t c : text)
        bytes += static_cast<char>(c);
    return bytes;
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
    for (const Case& c : cases) {
        std::vector<std::string> words;
        for (const std::u32string& word : SplitTextBoxWords(Latin1Text(c.text)))
            words.push_back(Bytes8(word));
        EXPECT_EQ(words, c.words) << c.text;
    }
}

using Placed = std::vector<Font::PlacedWord>;

std::vector<std::tuple<int, int, std::string>> Flat(const Placed& placed) {
    std::vector<std::tuple<int, int, std::string>> out;
    for (const auto& p : placed)
        out.emplace_back(p.x, p.y, Bytes8(p.text));
    return out;
}

TEST(FontTextBox, BreaksLinesWithAFixedTwelvePixelStep) {
    // Every glyph 5 wide, 20 high: the line step stays 12.
    Font font;
    ASSERT_TRUE(font.Load(FileWith(MakeBlockFont(5, 20))));
    using T = std::tuple<int, int, std::string>;
    // A box narrower than the first word: it starts one line down.
    EXPECT_EQ(Flat(font.LayoutTextBox(10, 20, 8, 3, U"one two")),
              (std::vector<T>{{10, 35, "one"}, {10, 47, "two"}}));
    // Words fit: "ab" (10) + space (5), "cd" at 15; "ef" would end at 40 > 35.
    EXPECT_EQ(Flat(font.LayoutTextBox(0, 0, 35, 0, U"ab cd ef")),
              (std::vector<T>{{0, 0, "ab"}, {15, 0, "cd"}, {0, 12, "ef"}}));
    // A newline starts a new line and is drawn there; the next word follows
    // it after glyph 10 and a space.
    EXPECT_EQ(Flat(font.LayoutTextBox(0, 0, 100, 0, U"a\nb")),
              (std::vector<T>{{0, 0, "a"}, {0, 12, "\n"}, {10, 12, "b"}}));
    // A word longer than any buffer is placed whole.
    const std::u32string longWord(2000, U'w');
    Placed placed = font.LayoutTextBox(0, 0, 50, 0, longWord + U" z");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].text, longWord);
    EXPECT_EQ(placed[0].y, 12);
    EXPECT_EQ(placed[1].y, 24);
}

// DrawTextBox's lines: each placed word lies on its line, as far right as
// the line's text before it, so DrawText of the line draws what the box does.
TEST(FontTextBox, LinesAreWhatTheBoxDraws) {
    Font font;
    ASSERT_TRUE(font.Load(FileWith(MakeFont(1, 256, [](int c) {
        return GlyphSpec{c == ' ' ? 2 : c % 5 + 2, 3};
    }))));
    using Lines = std::vector<std::u32string>;
    EXPECT_EQ(font.TextBoxLines(7, U"one two"), (Lines{U"", U"one", U"two"}));
    EXPECT_EQ(font.TextBoxLines(100, U"a\nb"), (Lines{U"a", U"\n b"}));
    EXPECT_EQ(font.TextBoxLines(100, U""), Lines{});
    const TextBoxOptions plainOptions;
    for (const TextBoxOptions* options :
         {static_cast<const TextBoxOptions*>(nullptr), &plainOptions}) {
        for (const std::u32string text :
             {U"the quick brown fox jumps over the lazy dog", U"  lead and trail  ", U"a\n\nb c\n",
              U"wordswiderthanthebox x y", U"\u00e9t\u00e9 \u2014 \u20ac"}) {
            for (int width : {0, 9, 20, 35, 1000}) {
                SCOPED_TRACE(Bytes8(text) + " in " + std::to_string(width));
                // Empty words draw nothing; the others must match.
                std::vector<std::tuple<int, int, std::string>> drawn, fromLines;
                for (const Font::PlacedWord& word :
                     font.LayoutTextBox(3, 4, width, 5, text, options))
                    if (!word.text.empty())
                        drawn.emplace_back(word.x, word.y, Bytes8(word.text));
                Lines lines = font.TextBoxLines(width, text, options);
                for (size_t i = 0; i < lines.size(); ++i) {
                    std::u32string prefix;
                    for (const std::u32string& word : SplitTextBoxWords(lines[i])) {
                        if (!word.empty())
                            fromLines.emplace_back(3 + font.StringWidth(prefix),
                                                   9 + 12 * static_cast<int>(i), Bytes8(word));
                        prefix += word + U" ";
                    }
                }
                EXPECT_EQ(drawn, fromLines);
            }
        }
    }
}

TEST(FontTextBox, OptionsAlignStepAndBreakWords) {
    // Every glyph 5 wide.
    Font font;
    ASSERT_TRUE(font.Load(FileWith(MakeBlockFont(5, 3))));
    using T = std::tuple<int, int, std::string>;
    TextBoxOptions options;
    options.align = TextBoxOptions::Align::Center;
    // "ab cd" is 25 wide in a box of 40: 7 pixels in (rounded down).
    EXPECT_EQ(Flat(font.LayoutTextBox(0, 0, 40, 0, U"ab cd", &options)),
              (std::vector<T>{{7, 0, "ab"}, {22, 0, "cd"}}));
    options.align = TextBoxOptions::Align::Right;
    EXPECT_EQ(Flat(font.LayoutTextBox(0, 0, 40, 0, U"ab cd\nefg", &options)),
              (std::vector<T>{{15, 0, "ab"}, {30, 0, "cd"}, {25, 12, "efg"}}));
    // A word wider than the box, not broken: on a line of its own, at the
    // left edge whatever the alignment, and no empty line above it.
    EXPECT_EQ(Flat(font.LayoutTextBox(0, 0, 8, 0, U"abc d", &options)),
              (std::vector<T>{{0, 0, "abc"}, {3, 12, "d"}}));
    options.align = TextBoxOptions::Align::Left;
    options.lineStep = 20;
    EXPECT_EQ(Flat(font.LayoutTextBox(1, 2, 35, 3, U"ab cd ef gh", &options)),
              (std::vector<T>{{1, 5, "ab"}, {16, 5, "cd"}, {1, 25, "ef"}, {16, 25, "gh"}}));
    options.lineStep = 12;
    options.breakWords = true;
    EXPECT_EQ(font.TextBoxLines(20, U"abcdefghij k", &options),
              (std::vector<std::u32string>{U"abcd", U"efgh", U"ij k"}));
    EXPECT_EQ(font.TextBoxLines(3, U"ab", &options), (std::vector<std::u32string>{U"a", U"b"}));
    EXPECT_EQ(font.TextBoxLines(100, U"a\n\nb", &options),
              (std::vector<std::u32string>{U"a", U"", U"b"}));
}

// Script text in a font of 256 glyphs: characters below 256 are their
// byte's glyph, Windows-1252's characters their slot's, all others '?'.
// Glyph c is c pixels wide, so a width names the glyph.
TEST(FontCharacters, UnicodeTextInAByteFont) {
    Font font;
    ASSERT_TRUE(font.Load(FileWith(MakeFont(1, 256, [](int c) { return GlyphSpec{c, 1}; }))));
    struct Case {
        std::u32string text;
        int width;
    } cases[] = {
        {U"\u00e9", 0xE9},
        {U"\u20ac", 0x80},
        {U"\u2014", 0x97},
        {U"\u2013", 0x96},
        {U"\u2026", 0x85},
        {U"\u201c\u201d", 0x93 + 0x94},
        {U"\u2018\u2019", 0x91 + 0x92},
        {U"\u2022", 0x95},
        {U"\u0097", 0x97},
        {U"\u0416", '?'},
        {U"\u4e2d\U0001F600", 2 * '?'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.StringWidth(c.text), c.width) << Bytes8(c.text);
    EXPECT_EQ(font.GlyphCount(), 256);
}

// Glyph 'A' 4 wide, the Cyrillic Zhe 5, a CJK character 6, '?' 3.
Bytes SmallExtendedFont(bool withQuestionMark = true) {
    std::vector<char32_t> characters = {U' ', U'A', U'\u0416', U'\u4e2d'};
    if (withQuestionMark)
        characters.insert(characters.begin() + 1, U'?');
    return MakeExtendedFont(characters, [](char32_t c) {
        GlyphSpec g{c == U' ' ? 2 : c == U'?' ? 3 : c == U'A' ? 4 : c == U'\u0416' ? 5 : 6, 2};
        g.pixel = [c](int, int) { return RGBA{static_cast<uint8_t>(c & 0xFF), 9, 9, 255}; };
        return g;
    });
}

TEST(FontCharacters, ExtendedFontsHoldTheirOwnCharacters) {
    Font font;
    ASSERT_TRUE(font.Load(FileWith(SmallExtendedFont())));
    EXPECT_EQ(font.GlyphCount(), 5);
    EXPECT_EQ(font.StringWidth(U"A\u0416\u4e2d"), 15);
    EXPECT_EQ(font.StringWidth(U"\u03a9"), 3); // missing: the font's '?'
    EXPECT_EQ(font.StringWidth("A"), 4);       // bytes are Latin-1 characters
    EXPECT_EQ(font.Height(), 2);
    Font noQuestionMark;
    ASSERT_TRUE(noQuestionMark.Load(FileWith(SmallExtendedFont(false))));
    EXPECT_EQ(noQuestionMark.StringWidth(U"A\u03a9A"), 8); // missing: nothing

    // A text box measures in the font's characters too.
    EXPECT_EQ(font.TextBoxLines(12, U"\u0416\u0416 \u4e2d"),
              (std::vector<std::u32string>{U"\u0416\u0416", U"\u4e2d"}));
}

TEST(FontLoad, ExtendedFontsAreCheckedAndOldVersionsStayAt256) {
    auto font = [](std::vector<char32_t> characters) {
        return MakeExtendedFont(characters, [](char32_t) { return GlyphSpec{2, 2}; });
    };
    Bytes truncated = font({U'a', U'b'});
    truncated.pop_back();
    const std::vector<Bytes> bad = {
        font({}),
        font({U'b', U'a'}),
        font({U'a', U'a'}),
        font({U'a', 0x110000}),
        truncated,
        MakeFont(2, 300,
                 [](int) {
                     return GlyphSpec{2, 3};
                 }),
        MakeFont(1, 1,
                 [](int) {
                     return GlyphSpec{2, 3};
                 }),
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        Font f;
        EXPECT_FALSE(f.Load(FileWith(bad[i]))) << i;
        EXPECT_FALSE(f.IsLoaded()) << i;
    }
    for (const Bytes& good : {font({U'a'}), font({0, U'a', 0x10FFFF})}) {
        Font f;
        EXPECT_TRUE(f.Load(FileWith(good)));
    }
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

TEST_F(FontDrawing, ExtendedGlyphsDrawSideBySide) {
    Font font;
    ASSERT_TRUE(font.Load(FileWith(SmallExtendedFont())));
    ASSERT_TRUE(font.DrawText(1, 1, U"A\u0416\u03a9\u4e2d"));
    EXPECT_EQ(Show(screen.At(1, 1)), Show(Px('A', 9, 9)));
    EXPECT_EQ(Show(screen.At(5, 2)), Show(Px(0x16, 9, 9)));
    EXPECT_EQ(Show(screen.At(10, 1)), Show(Px('?', 9, 9)));
    EXPECT_EQ(Show(screen.At(13, 1)), Show(Px(0x2D, 9, 9)));
    EXPECT_EQ(Show(screen.At(18, 1)), Show(Px(0x2D, 9, 9)));
    EXPECT_EQ(Show(screen.At(19, 1)), Show(OpaqueBlack));
}

} // namespace
