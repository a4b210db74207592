// The screen natives run by real scripts in-process, drawing on the
// headless driver, with a stand-in game that serves the files.
#include "ScreenGame.h"
#include "drivers/video/compositor/Compositor.h"
#include "platform/Clock.h"
#include "script/SpiderMonkeyHost.h"
#include "support/FontFiles.h"
#include "support/HeadlessScreen.h"
#include "support/PngFile.h"
#include "support/Scratch.h"
#include "support/StyleFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::drivers;
using namespace talvex::platform;
using namespace talvex::script;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

// Timing must repeat exactly: the engine clock moves only when it waits
// or presents. Set before the clock is first read.
const bool virtualClock = setenv("TALVEX_CLOCK", "virtual", 1) == 0;

// Alpha defaults to opaque, so most expected colours need only three numbers.
RGBA Px(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return RGBA{r, g, b, a};
}

// The 4 x 3 test picture: pixel (x, y) is (60 x, 80 y, 9), opaque.
Surface TestPicture() {
    // The largest values are 60 * 3 = 180 and 80 * 2 = 160, so no channel wraps, and no two pixels
    // are equal: a picture drawn shifted or mirrored gives different colours.
    Surface picture(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            picture.At(x, y) = Px(60 * x, 80 * y, 9);
    return picture;
}

// Binary mode keeps the bytes unchanged. The folder has to exist already, because an ofstream does
// not create one.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Gives each test its own game directory and a running script engine. Run writes a script into
// that directory and executes it in a fresh host, while the screen and the game live through the
// whole test, so a second Run draws over what the first one left.
class ScreenNatives : public ::testing::Test {
protected:
    HeadlessScreen screen{64, 48};
    ScreenGame game;
    // Created by Run and kept after it returns, so that a test can still ask whether the script
    // stopped and with which error.
    std::unique_ptr<SpiderMonkeyHost> host;
    fs::path previous;

    void SetUp() override {
        ASSERT_TRUE(virtualClock);
        ASSERT_TRUE(screen.Loaded());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path, so tests do not share files, and the removal below
        // clears what an earlier run left behind.
        fs::path root = fs::path(ScratchRoot()) / "screen-natives" / info->name();
        fs::remove_all(root);
        // The last three names are the prefixes ScreenGame puts before image, font and window
        // style names; Run writes to the first.
        for (const char* kind : {"scripts", "images", "fonts", "windowstyles"})
            fs::create_directories(root / kind);
        ASSERT_TRUE(WritePngFile((root / "images" / "pic.png").string(), TestPicture()));
        WriteFile(root / "fonts" / "block.rfn", MakeBlockFont(2, 3));
        WriteFile(root / "windowstyles" / "plain.rws", MakeStyleV1(2));
        previous = fs::current_path();
        // Run and ScreenGame use relative paths, so the scratch directory has to be current before
        // a script is written or loaded.
        fs::current_path(root);
        ASSERT_TRUE(InitScripting(&game));
        // This colour stands for "nothing was drawn here" in the tests below.
        screen.Fill(Px(10, 20, 30));
    }

    void TearDown() override {
        // The host goes first, while the script engine it belongs to is still up.
        host.reset();
        FinishScripting();
        fs::current_path(previous);
    }

    // Runs `source` as the top level of a new script.
    ScriptHost& Run(const std::string& source, bool drawEnabled = true) {
        {
            // The inner block closes the stream, which flushes the source to disk before
            // LoadAndRun opens the same file.
            std::ofstream out("scripts/t.js", std::ios::binary);
            out << source;
        }
        // Resetting first destroys the old host before the new one is built; assignment alone
        // would have both alive for a moment. It also means that a reference returned by an
        // earlier Run is dead from here on.
        host.reset();
        host = std::make_unique<SpiderMonkeyHost>();
        // Has to come before LoadAndRun, which already executes the script's top level.
        host->SetTiming(graphics::FrameTiming{0, drawEnabled});
        // The game outlives the hosts, so an exit request from an earlier script would otherwise
        // be taken for one from this script.
        game.exitRequested = false;
        game.exitMessage.clear();
        LoadAndRun(*host, "scripts/t.js", game.files.OpenGameFile("scripts/t.js"));
        return *host;
    }

    std::string At(int x, int y) { return Show(screen.At(x, y)); }
};

TEST_F(ScreenNatives, ShortArgumentListsStopTheScript) {
    // Each call is one argument short of the number in its message. The last message carries the
    // native's own name, tvImageBlit, and not the method name the script used.
    const std::pair<const char*, const char*> cases[] = {
        {"SetClippingRectangle(1, 2, 3)",
         "SetClippingRectangle called with less than 4 parameters"},
        {"ApplyColorMask()", "ApplyColorMask called with less than 1 parameters"},
        {"SetFrameRate()", "SetFrameRate called with less than 1 parameters"},
        {"LoadImage()", "LoadImage called with less than 1 parameters"},
        {"GrabImage(0, 0, 1)", "GrabImage called with less than 4 parameters"},
        {"SetFont()", "SetFont called with less than 1 parameters"},
        {"SetTextColor()", "SetTextColor called with less than 1 parameters"},
        {"DrawText(1, 2)", "DrawText called with less than 3 parameters"},
        {"DrawTextBox(1, 2, 3, 4, 5)", "DrawTextBox called with less than 6 parameters"},
        {"StringWidth()", "StringWidth called with less than 1 parameters"},
        {"SetWindowStyle()", "SetWindowStyle called with less than 1 parameters"},
        {"DrawWindow(1, 2, 3)", "DrawWindow called with less than 4 parameters"},
        {"FadeIn()", "FadeIn called with less than 1 parameters"},
        {"FadeOut()", "FadeOut called with less than 1 parameters"},
        {"FadeToColor(5)", "FadeToColor called with less than 2 parameters"},
        {"FadeFromColor(5)", "FadeFromColor called with less than 2 parameters"},
        {"LoadImage('pic.png').blit(1)", "tvImageBlit called with less than 2 parameters"},
    };
    for (const auto& [call, message] : cases) {
        // The mask after the failing call must never run.
        ScriptHost& h = Run(std::string(call) + "; ApplyColorMask(Color(255, 255, 255));");
        EXPECT_TRUE(h.Stopped()) << call;
        EXPECT_EQ(h.Error().message, message);
        // A white opaque mask would have turned this pixel white, so the background colour shows
        // that the script ended at the failing call.
        EXPECT_EQ(At(0, 0), Show(Px(10, 20, 30))) << call;
    }
}

TEST_F(ScreenNatives, ColourArguments) {
    // Channels keep the low 8 bits of the converted number: 300 becomes 300 - 256 = 44, and alpha
    // 256 becomes 0. A mask with alpha 0 changes nothing, which is why those cases expect the
    // background.
    const std::pair<const char*, RGBA> cases[] = {
        {"5", Px(10, 20, 30)}, // not an object
        {"null", Px(10, 20, 30)},
        {"{red: 255, green: 0, blue: 0, alpha: 256}", Px(10, 20, 30)}, // alpha 0
        {"{red: 255}", Px(10, 20, 30)},                                // absent alpha is 0
        {"Color(255, 0, 0)", Px(255, 0, 0)},
        {"{red: 300, green: 1, blue: 2, alpha: 255}", Px(44, 1, 2)},
        {"{red: null, green: {}, blue: 7, alpha: 255}", Px(0, 0, 7)},
        {"{red: '255', green: '0x10', blue: 2.9, alpha: 255}", Px(255, 16, 3)}, // rounds
        {"DarkGrey", Px(51, 51, 51)},
    };
    for (const auto& [value, expected] : cases) {
        // Run does not clear the screen, so the mask of the previous case has to be painted over.
        screen.Fill(Px(10, 20, 30));
        ScriptHost& h = Run(std::string("ApplyColorMask(") + value + ");");
        EXPECT_FALSE(h.Stopped()) << value << ": " << h.Error().message;
        EXPECT_EQ(At(5, 5), Show(expected)) << value;
    }
}

TEST_F(ScreenNatives, GrabImageIsRefusedWhileAFrameRateIsSet) {
    ScriptHost& refused = Run(
        "SetFrameRate(30); var g = GrabImage(0, 0, 4, 4); ApplyColorMask(Color(255, 255, 255));");
    // The refusal is an exit request and not a script error: Stopped() stays false, yet the mask
    // after the call does not run.
    EXPECT_FALSE(refused.Stopped());
    EXPECT_TRUE(game.exitRequested);
    EXPECT_EQ(game.exitMessage, "GrabImage() should never be called if SetFrameRate() is non-zero");
    EXPECT_EQ(At(0, 0), Show(Px(10, 20, 30)));

    // Setting the rate back to 0 lifts the refusal. The last two arguments are a width and a
    // height: as a corner, (5, 3) would give a different size from 5x3.
    Run("SetFrameRate(30); SetFrameRate(0); var g = GrabImage(1, 2, 5, 3);"
        "ExitMessage(g.getWidth() + 'x' + g.getHeight() + ' ' + GetFrameRate());");
    EXPECT_EQ(game.exitMessage, "5x3 0");
}

TEST_F(ScreenNatives, ImageObjects) {
    // ExitMessage serves as the way out for script values: its text ends up in game.exitMessage.
    Run("var i = LoadImage('pic.png'); i.blit(10, 20);"
        "ExitMessage(i.getWidth() + ',' + i.getHeight() + ',' + GetScreenWidth() + ',' + "
        "GetScreenHeight());");
    EXPECT_EQ(game.exitMessage, "4,3,64,48");
    Surface picture = TestPicture();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(10 + x, 20 + y), Show(picture.At(x, y)));
    // The picture is 4 wide and covers x 10 to 13, so x = 14 is the first column it must leave
    // alone.
    EXPECT_EQ(At(14, 20), Show(Px(10, 20, 30)));

    // A grabbed image holds the screen as it was.
    Run("var g = GrabImage(10, 20, 2, 2); ClearScreen(); g.blit(0, 0);");
    EXPECT_EQ(At(1, 1), Show(picture.At(1, 1)));
    // The 2 x 2 grab covers only (0, 0) to (1, 1); this pixel shows the cleared screen beside it.
    EXPECT_EQ(At(2, 2), Show(OpaqueBlack));
}

TEST_F(ScreenNatives, ImageKindsHaveTheirOwnMethods) {
    // typeof gives 'undefined' for a missing method instead of throwing, so one loop can examine
    // all three kinds. An image made from a surface has blit but neither size method.
    Run("var kinds = [LoadImage('pic.png'), GrabImage(0, 0, 2, 2), CreateSurface(2, "
        "2).createImage()];"
        "var out = [];"
        "for (var i = 0; i < kinds.length; ++i)"
        "  out.push(typeof kinds[i].blit + ' ' + typeof kinds[i].getWidth + ' ' + "
        "typeof kinds[i].getHeight);"
        "ExitMessage(out.join(';'));");
    EXPECT_EQ(game.exitMessage, "function function function;function function function;"
                                "function undefined undefined");
}

TEST_F(ScreenNatives, ImageThatDidNotLoadDoesNothing) {
    // A failed load still gives the script an object, with size 0 x 0 and a blit that draws
    // nothing. The green mask appears only if the script got past the blit and read both sizes as
    // 0.
    ScriptHost& h =
        Run("var i = LoadImage('nope.png'); i.blit(0, 0);"
            "if (i.getWidth() == 0 && i.getHeight() == 0) ApplyColorMask(Color(0, 255, 0));");
    EXPECT_FALSE(h.Stopped());
    EXPECT_EQ(game.exitMessage, "Could not load image 'nope.png'");
    EXPECT_EQ(At(0, 0), Show(Px(0, 255, 0)));
}

TEST_F(ScreenNatives, TextInTheCurrentFont) {
    Run("SetFont('block.rfn'); DrawText(1, 2, 'ab'); DrawTextBox(30, 0, 3, 1, 4, 'x y');"
        "ExitMessage(GetFontHeight() + ',' + StringWidth('abc'));");
    EXPECT_EQ(game.exitMessage, "3,6");
    // Letters are 2 wide and 3 high, so "ab" at (1, 2) covers x 1 to 4 and y 2 to 4. The checks
    // take its first pixel, its last one and the first column past it.
    EXPECT_EQ(At(1, 2), Show(OpaqueWhite));
    EXPECT_EQ(At(4, 4), Show(OpaqueWhite));
    EXPECT_EQ(At(5, 2), Show(Px(10, 20, 30)));
    // The box: "x" at (30, 4), "y" a line (12 pixels) below, past the box height.
    EXPECT_EQ(At(30, 4), Show(OpaqueWhite));
    // The box is 3 wide, too narrow for "x y" at 2 pixels a letter, so the text breaks at the
    // space. The second line starts at 4 + 12 = 16.
    EXPECT_EQ(At(30, 16), Show(OpaqueWhite));

    // On black, a green value above 0 could only come from the text.
    screen.Fill(OpaqueBlack);
    Run("SetFont('block.rfn'); SetTextColor(Color(255, 0, 0)); DrawText(0, 0, 'a');");
    RGBA red = screen.At(0, 0);
    EXPECT_GT(red.red, 250);
    EXPECT_EQ(red.green, 0);

    // A font that does not load records an exit message but lets the script go on, so the blue
    // mask is applied.
    ScriptHost& h = Run("SetFont('missing.rfn'); ApplyColorMask(Color(0, 0, 255));");
    EXPECT_FALSE(h.Stopped());
    EXPECT_EQ(game.exitMessage, "Error: Could not load font 'missing.rfn'");
    EXPECT_EQ(At(0, 0), Show(Px(0, 0, 255)));
}

TEST_F(ScreenNatives, WindowsInTheCurrentStyle) {
    Run("SetWindowStyle('plain.rws'); DrawWindow(10, 10, 4, 4);");
    // The rectangle given is the inside of the window. The border pieces, 2 pixels thick, lie
    // around it: the upper left corner starts at 10 - 2 = 8, the lower right one at 10 + 4 = 14.
    EXPECT_EQ(At(10, 10), Show(StylePieceColor(8)));
    EXPECT_EQ(At(8, 8), Show(StylePieceColor(0)));
    EXPECT_EQ(At(14, 14), Show(StylePieceColor(4)));

    screen.Fill(Px(10, 20, 30));
    // The game still has plain.rws from the first script, so this also checks that after a failed
    // load the earlier style is no longer drawn.
    ScriptHost& h = Run("SetWindowStyle('gone.rws'); DrawWindow(10, 10, 4, 4);");
    EXPECT_FALSE(h.Stopped());
    EXPECT_EQ(game.exitMessage, "Error: Could not load window style 'gone.rws'");
    EXPECT_EQ(At(10, 10), Show(Px(10, 20, 30)));
}

TEST_F(ScreenNatives, SkippedFramesDrawOnlyWhatIsNotSkippable) {
    ScriptHost& h =
        Run("SetFont('block.rfn'); DrawText(0, 0, 'a'); DrawTextBox(0, 8, 10, 10, 0, 'a');"
            "SetWindowStyle('plain.rws'); DrawWindow(20, 20, 4, 4);"
            "LoadImage('pic.png').blit(40, 30); ApplyColorMask(Color(255, 255, 255));"
            "Point(1, 1, White); Line(0, 0, 9, 9, White); Rectangle(0, 0, 9, 9, White);"
            "OutlinedRectangle(0, 0, 9, 9, White); "
            "GradientRectangle(0, 0, 9, 9, White, White, White, White);",
            false);
    EXPECT_FALSE(h.Stopped()) << h.Error().message;
    // ASSERT ends the test at the first wrong pixel; EXPECT could report all 64 * 48 = 3072 of
    // them.
    for (RGBA p : screen.Pixels())
        ASSERT_EQ(Show(p), Show(Px(10, 20, 30)));
    // Clearing is not skippable: it takes effect even with drawing disabled.
    Run("ClearScreen();", false);
    EXPECT_EQ(At(0, 0), Show(OpaqueBlack));
}

TEST_F(ScreenNatives, FadesEndOneStepShortOfTheirColour) {
    const RGBA start = Px(200, 100, 50);
    // Computes the expected pixel channel by channel from the start colour, which is why the
    // screen is refilled with it before each fade.
    auto faded = [&](RGBA toward, int alpha) {
        return Show(Px(BlendChannel(start.red, toward.red, alpha),
                       BlendChannel(start.green, toward.green, alpha),
                       BlendChannel(start.blue, toward.blue, alpha)));
    };
    // Ten steps of 1 ms on the virtual clock: the last alpha is 9 * 255 / 10.
    screen.Fill(start);
    Run("FadeOut(10);");
    EXPECT_EQ(At(3, 3), faded(OpaqueBlack, 229));
    // The colour's own alpha does not matter.
    screen.Fill(start);
    Run("FadeToColor(10, {red: 255, green: 0, blue: 0, alpha: 0});");
    EXPECT_EQ(At(3, 3), faded(Px(255, 0, 0), 229));
    screen.Fill(start);
    Run("FadeIn(10);");
    // Fading in runs the other way, so the last step leaves 255 - 229 = 26 of the colour on the
    // screen.
    EXPECT_EQ(At(3, 3), faded(OpaqueBlack, 26));
    screen.Fill(start);
    Run("FadeFromColor(10, Color(0, 0, 255));");
    EXPECT_EQ(At(3, 3), faded(Px(0, 0, 255), 26));
    screen.Fill(start);
    // A time of zero or less takes no step at all, so the screen keeps its colour.
    Run("FadeOut(0); FadeIn(-5);");
    EXPECT_EQ(At(3, 3), Show(start));
}

TEST_F(ScreenNatives, FlipScreenKeepsTheFrameRate) {
    // Without a limit every flip presents at once (1 ms each on this clock).
    uint32_t start = GetMilliseconds();
    Run("for (var i = 0; i < 5; ++i) FlipScreen();");
    // The exact count also requires that loading and starting the script do not move the clock.
    EXPECT_EQ(GetMilliseconds() - start, 5u);
    // At 50 frames a second every flip waits for its 20 ms.
    start = GetMilliseconds();
    Run("SetFrameRate(50); for (var i = 0; i < 5; ++i) FlipScreen(); ExitMessage(GetFrameRate());");
    // 1000 / 50 = 20 ms a frame, five times. The millisecond each present takes counts within the
    // 20 and is not added to it.
    EXPECT_EQ(GetMilliseconds() - start, 100u);
    EXPECT_EQ(game.exitMessage, "50");
}

TEST_F(ScreenNatives, ClippingRectangle) {
    // The picture covers x 8 to 11 and y 8 to 10, so only its last row from x = 10 on lies inside
    // the clip. Screen pixel (10, 10) is picture pixel (2, 2), while (11, 9) is in a clipped
    // column but one row too high.
    Run("SetClippingRectangle(10, 10, 5, 5); LoadImage('pic.png').blit(8, 8);");
    Surface picture = TestPicture();
    EXPECT_EQ(At(9, 9), Show(Px(10, 20, 30)));
    EXPECT_EQ(At(10, 10), Show(picture.At(2, 2)));
    EXPECT_EQ(At(11, 9), Show(Px(10, 20, 30)));
}

} // namespace
