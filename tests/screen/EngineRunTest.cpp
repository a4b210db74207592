// Whole games run by the real engine on the headless driver: the captured
// frames are compared pixel by pixel with what the script must draw.
#include "drivers/video/compositor/Compositor.h"
#include "support/EngineTree.h"
#include "support/FontFiles.h"
#include "support/HeadlessScreen.h"
#include "support/PngFile.h"
#include "support/StyleFiles.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace talvex;
using namespace talvex::drivers;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

RGBA Px(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return RGBA{r, g, b, a};
}

// 3 x 5 opaque white glyphs, the space 2 wide and empty: the system font.
std::vector<uint8_t> SystemFont() {
    return MakeFont(1, 256, [](int c) {
        GlyphSpec g{c == ' ' ? 2 : 3, 5};
        if (c == ' ')
            g.pixel = [](int, int) { return RGBA{255, 255, 255, 0}; };
        return g;
    });
}

// A run tree of its own: the engine and its drivers, system resources
// written here, and one game, "test": tests/games/screen-natives, whose
// scripts each draw what one test checks, at the tree's size.
EngineTree ScreenTree(const std::string& name, int width = 64, int height = 48) {
    EngineTree tree(name, TreeLayout().DriversOnly().NoKeys().EngineIni(
                              "[Video]\nDriver=headless.so\nDefaultWidth=" + std::to_string(width) +
                              "\nDefaultHeight=" + std::to_string(height) + "\n"));
    tree.CopyTestGame("screen-natives", "games/test");
    for (const char* kind : {"images", "fonts", "windowstyles"})
        fs::create_directories(tree.Path("games/test/") + kind);
    fs::create_directories(tree.Path("capture"));
    tree.WriteSystem("IntroImage=intro.png\nIntroSound=intro.wav\nFont=system.rfn\n"
                     "WindowStyle=system.rws\nArrow=arrow.png\nUpArrow=up_arrow.png\n"
                     "DownArrow=down_arrow.png\n",
                     {{"system.rfn", SystemFont()}, {"system.rws", MakeStyleV1(2)}});
    Surface arrow(2, 2);
    arrow.FillOpaqueBlack();
    for (const char* file : {"arrow.png", "up_arrow.png", "down_arrow.png", "intro.png"})
        WritePngFile(tree.Path(std::string("system/") + file), arrow);
    tree.WriteFile("games/test/game.inf",
                   "name=Test\nscript=SCRIPT\nscreen_width=" + std::to_string(width) +
                       "\nscreen_height=" + std::to_string(height) + "\n");
    return tree;
}

// Runs the game with `script`, one of its scripts/; `input` is a playback
// file of key events, if any. Returns the engine's standard error.
std::string RunGame(EngineTree& tree, const std::string& script, const std::string& input = "") {
    std::string inf = tree.ReadFile("games/test/game.inf");
    inf.replace(inf.find("SCRIPT"), 6, script);
    tree.WriteFile("games/test/game.inf", inf);
    EngineLaunch launch = tree.Launch("-game test", "TALVEX_MESSAGE_BOX=0 TALVEX_CAPTURE_DIR='" +
                                                        tree.Path("capture") + "'");
    if (!input.empty()) {
        tree.WriteFile("input.txt", input);
        launch.input = "input.txt";
    }
    return RunEngine(launch).errors;
}

std::vector<Surface> Frames(const EngineTree& tree) {
    std::vector<Surface> frames;
    for (const std::string& path : tree.FrameFiles("capture")) {
        Surface frame;
        if (tree.ReadFrame(path, frame))
            frames.push_back(std::move(frame));
    }
    return frames;
}

void Paint(Surface& picture, int x, int y, int width, int height, RGBA color) {
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i)
            if (picture.Contains(i, j))
                picture.At(i, j) = color;
}

// Compares two pictures and names the first few pixels that differ.
::testing::AssertionResult SamePicture(const Surface& actual, const Surface& expected) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return ::testing::AssertionFailure()
               << "size " << actual.Width() << "x" << actual.Height() << ", expected "
               << expected.Width() << "x" << expected.Height();
    int differences = 0;
    std::ostringstream out;
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
            if (!(actual.At(x, y) == expected.At(x, y)) && differences++ < 5)
                out << " (" << x << "," << y << ") " << Show(actual.At(x, y)) << " expected "
                    << Show(expected.At(x, y));
    if (differences)
        return ::testing::AssertionFailure() << differences << " pixels differ:" << out.str();
    return ::testing::AssertionSuccess();
}

TEST(EngineRun, ImageWindowAndTextThenAFade) {
    EngineTree tree = ScreenTree("picture");
    Surface picture(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            picture.At(x, y) = Px(60 * x, 80 * y, 9);
    ASSERT_TRUE(WritePngFile(tree.Path("games/test/images/pic.png"), picture));
    tree.WriteFile("games/test/windowstyles/frame.rws", MakeStyleV1(2));
    tree.WriteFile("games/test/fonts/block.rfn", MakeBlockFont(2, 3));

    std::string errors = RunGame(tree, "picture.js");
    std::vector<Surface> frames = Frames(tree);
    ASSERT_EQ(frames.size(), 5u) << errors;

    Surface expected(64, 48);
    expected.FillOpaqueBlack();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            expected.At(2 + x, 3 + y) = picture.At(x, y);
    // The window: 2-pixel pieces around the inner rectangle 20, 10, 6 x 4.
    Paint(expected, 20, 10, 6, 4, StylePieceColor(8));
    Paint(expected, 20, 8, 6, 2, StylePieceColor(1));
    Paint(expected, 20, 14, 6, 2, StylePieceColor(5));
    Paint(expected, 18, 10, 2, 4, StylePieceColor(7));
    Paint(expected, 26, 10, 2, 4, StylePieceColor(3));
    Paint(expected, 18, 8, 2, 2, StylePieceColor(0));
    Paint(expected, 26, 8, 2, 2, StylePieceColor(2));
    Paint(expected, 26, 14, 2, 2, StylePieceColor(4));
    Paint(expected, 18, 14, 2, 2, StylePieceColor(6));
    Paint(expected, 40, 30, 4, 3, OpaqueWhite);
    EXPECT_TRUE(SamePicture(frames[0], expected));

    // FadeOut(4) presents four steps, one per millisecond: alphas
    // 0, 63, 127 and 191, none of them fully black.
    const int alphas[] = {0, 63, 127, 191};
    for (int step = 0; step < 4; ++step) {
        Surface masked = expected;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                RGBA& p = masked.At(x, y);
                p = Px(BlendChannel(p.red, 0, alphas[step]), BlendChannel(p.green, 0, alphas[step]),
                       BlendChannel(p.blue, 0, alphas[step]));
            }
        EXPECT_TRUE(SamePicture(frames[1 + step], masked)) << "fade step " << step;
    }
}

TEST(EngineRun, ColouredTextBoxThenFadeFromColour) {
    EngineTree tree = ScreenTree("text-box");
    tree.WriteFile("games/test/fonts/block.rfn", MakeBlockFont(2, 3));
    std::string errors = RunGame(tree, "text-box.js");
    std::vector<Surface> frames = Frames(tree);
    ASSERT_EQ(frames.size(), 4u) << errors;

    // Opaque red text: glyph pixels (254, 0, 0) with alpha 254, drawn on black.
    const RGBA red = Px(BlendChannel(0, 254, 254), 0, 0);
    Surface expected(64, 48);
    expected.FillOpaqueBlack();
    // "ab" at (1, 2); "cd" would need 6 + 4 > 8 columns, so it starts the next line,
    // 12 pixels down, below the box's height of 1.
    Paint(expected, 1, 2, 4, 3, red);
    Paint(expected, 1, 14, 4, 3, red);
    EXPECT_TRUE(SamePicture(frames[0], expected));

    // From blue: alphas 255, 170 and 85 over the picture.
    const int alphas[] = {255, 170, 85};
    for (int step = 0; step < 3; ++step) {
        Surface masked = expected;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                RGBA& p = masked.At(x, y);
                p = Px(BlendChannel(p.red, 0, alphas[step]), BlendChannel(p.green, 0, alphas[step]),
                       BlendChannel(p.blue, 255, alphas[step]));
            }
        EXPECT_TRUE(SamePicture(frames[1 + step], masked)) << "fade step " << step;
    }
}

TEST(EngineRun, ExitMessageIsDrawnInTheSystemFont) {
    EngineTree tree = ScreenTree("exit-message");
    std::string errors = RunGame(tree, "exit-message.js", "200 press ENTER\n");
    const std::string message = "GrabImage() should never be called if SetFrameRate() is non-zero";
    EXPECT_NE(errors.find(message), std::string::npos) << errors;
    EXPECT_EQ(errors.find("not reached"), std::string::npos);
    std::vector<Surface> frames = Frames(tree);
    ASSERT_FALSE(frames.empty()) << errors;

    // Words in 3-pixel glyphs, 2-pixel spaces, in a 64-pixel box: "GrabImage()"
    // (33) and "should" (18) share the first line, "never" starts the second
    // 12 pixels down.
    Surface expected(64, 48);
    expected.FillOpaqueBlack();
    Paint(expected, 0, 0, 33, 5, OpaqueWhite);
    Paint(expected, 35, 0, 18, 5, OpaqueWhite);
    Paint(expected, 0, 12, 15, 5, OpaqueWhite);  // never
    Paint(expected, 17, 12, 6, 5, OpaqueWhite);  // be
    Paint(expected, 25, 12, 18, 5, OpaqueWhite); // called
    Paint(expected, 45, 12, 6, 5, OpaqueWhite);  // if
    Paint(expected, 0, 24, 42, 5, OpaqueWhite);  // SetFrameRate()
    Paint(expected, 44, 24, 6, 5, OpaqueWhite);  // is
    Paint(expected, 0, 36, 24, 5, OpaqueWhite);  // non-zero
    EXPECT_TRUE(SamePicture(frames.back(), expected));
}

// Shapes drawn straight on the screen: exact pixels, blending by alpha as
// blits do, the clipping rectangle with coordinates far outside the int
// range's middle, and a surface's size read back through getWidth and
// getHeight.
TEST(EngineRun, ShapesOnTheScreen) {
    EngineTree tree = ScreenTree("shapes");
    std::string errors = RunGame(tree, "shapes.js");
    std::vector<Surface> frames = Frames(tree);
    ASSERT_EQ(frames.size(), 1u) << errors;

    Surface expected(64, 48);
    expected.FillOpaqueBlack();
    const RGBA red = Px(255, 0, 0), green = Px(0, 255, 0), blue = Px(0, 0, 255);
    const RGBA white = OpaqueWhite, yellow = Px(255, 255, 0);
    const RGBA halfWhite =
        Px(BlendChannel(0, 255, 128), BlendChannel(0, 255, 128), BlendChannel(0, 255, 128));
    expected.At(1, 1) = red;
    for (auto [x, y] : {std::pair{0, 3}, {1, 3}, {2, 4}, {3, 4}})
        expected.At(x, y) = green;
    Paint(expected, 10, 2, 4, 3, blue);
    Paint(expected, 20, 2, 5, 4, white);
    Paint(expected, 21, 3, 3, 2, OpaqueBlack);
    Paint(expected, 30, 2, 8, 8, yellow);
    Paint(expected, 32, 4, 4, 4, OpaqueBlack);
    Paint(expected, 2, 30, 4, 4, halfWhite); // each pixel of the frame blended once
    Paint(expected, 3, 31, 2, 2, OpaqueBlack);
    expected.At(40, 2) = red;
    expected.At(41, 2) = green;
    expected.At(41, 3) = blue;
    expected.At(40, 3) = white;
    expected.At(45, 2) = Px(127, 0, 0);
    expected.At(46, 2) = Px(254, 0, 0);
    Paint(expected, 2, 20, 6, 6, halfWhite);
    Paint(expected, 50, 20, 5, 5, red);
    Paint(expected, 50, 22, 5, 1, green);
    Paint(expected, 52, 20, 1, 5, blue);
    Paint(expected, 0, 40, 3, 2, white);
    EXPECT_TRUE(SamePicture(frames[0], expected)) << errors;
}

// Script text is Unicode: an extended font draws its own characters, a
// 256-glyph font Windows-1252's in their slots and '?' for the rest;
// WordWrapString gives the lines of DrawTextBox, whose options align,
// step and break.
TEST(EngineRun, UnicodeTextWrappedAndAligned) {
    EngineTree tree = ScreenTree("unicode-text");
    // Glyphs of solid colour (low byte of the character, 9, 9), 2 high:
    // ' ' 2 wide, '?' 3, 'A' 4, Zhe 5, the CJK character 6.
    const std::vector<char32_t> characters = {U' ', U'?', U'A', U'\u0416', U'\u4e2d'};
    auto width = [](char32_t c) {
        return c == U' ' ? 2 : c == U'?' ? 3 : c == U'A' ? 4 : c == U'\u0416' ? 5 : 6;
    };
    tree.WriteFile("games/test/fonts/ext.rfn", MakeExtendedFont(characters, [&](char32_t c) {
                       GlyphSpec g{width(c), 2};
                       g.pixel = [c](int, int) {
                           return RGBA{static_cast<uint8_t>(c & 0xFF), 9, 9, 255};
                       };
                       return g;
                   }));
    // Glyph c: 2 × 2 of (c, 0, 0).
    tree.WriteFile("games/test/fonts/bytes.rfn", MakeFont(2, 256, [](int c) {
                       GlyphSpec g{2, 2};
                       g.pixel = [c](int, int) { return RGBA{static_cast<uint8_t>(c), 0, 0, 255}; };
                       return g;
                   }));
    std::string errors = RunGame(tree, "unicode-text.js");
    EXPECT_NE(errors.find("\xd0\x96\xd0\x96|\xe4\xb8\xad A;|A|\xd0\x96;10"), std::string::npos)
        << errors;
    std::vector<Surface> frames = Frames(tree);
    ASSERT_EQ(frames.size(), 1u) << errors;

    Surface expected(64, 48);
    expected.FillOpaqueBlack();
    auto glyph = [&](int x, int y, char32_t c) {
        Paint(expected, x, y, width(c), 2, Px(static_cast<uint8_t>(c & 0xFF), 9, 9));
    };
    glyph(0, 0, U'A');
    glyph(4, 0, U'\u0416');
    glyph(9, 0, U'?'); // Omega: not in the font
    glyph(12, 0, U'\u4e2d');
    // Right-aligned in 20: "A Zhe" is 11 wide.
    glyph(9, 10, U'A');
    glyph(15, 10, U'\u0416');
    // Broken into pieces of two, lines 4 apart.
    for (int y : {20, 24})
        for (int x : {0, 4})
            glyph(x, y, U'A');
    glyph(0, 28, U'A');
    // Without options: Zhe does not fit after A and goes 12 down.
    glyph(40, 10, U'A');
    glyph(40, 22, U'\u0416');
    // The byte font: em dash, left quotation mark, euro sign in their
    // Windows-1252 slots, '?' for Zhe, e acute as itself.
    const int slots[] = {0x97, 0x93, 0x80, '?', 0xE9};
    for (int i = 0; i < 5; ++i)
        Paint(expected, 2 * i, 40, 2, 2, Px(static_cast<uint8_t>(slots[i]), 0, 0));
    EXPECT_TRUE(SamePicture(frames[0], expected)) << errors;
}

} // namespace
