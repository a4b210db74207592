// A game that draws on surfaces and blits them, run through the real engine
// with the headless driver; its captured frame must match, pixel for pixel,
// the same drawing done here on an in-process headless screen.
#include "Headless.h"
#include "Pictures.h"
#include "common/FileHandle.h"
#include "graphics/SurfaceDrawing.h"
#include "graphics/SurfaceScreen.h"
#include "support/ByteWriter.h"
#include "support/EngineTree.h"
#include "support/Scratch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

// A scratch run tree: the engine, the system files, engine.ini choosing the
// headless driver, and one game written by the test.
TreeLayout SurfaceLayout() {
    return TreeLayout().EngineIni("[Video]\nDriver=headless.so\n");
}

// Runs `game`, capturing frames in capture/ when asked; the exit status.
int RunGame(const EngineTree& tree, const std::string& game, bool capture) {
    fs::create_directories(tree.Path("capture"));
    EngineLaunch launch = tree.Launch(
        "-game " + game, capture ? "TALVEX_CAPTURE_DIR='" + tree.Path("capture") + "'" : "");
    launch.limitSeconds = 60;
    return RunEngine(launch).status;
}

// The last frame the driver presented.
bool LastFrame(const EngineTree& tree, Surface& frame) {
    std::vector<std::string> frames = tree.FrameFiles("capture");
    return !frames.empty() && tree.ReadFrame(frames.back(), frame);
}

// A 24-bit BMP of one row.
std::string BmpRow(const std::vector<RGBA>& row) {
    unsigned stride = (static_cast<unsigned>(row.size()) * 3 + 3) / 4 * 4;
    std::string bmp = "BM";
    Put32(bmp, 54 + stride);
    Put32(bmp, 0);
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, static_cast<unsigned>(row.size()));
    Put32(bmp, 1);
    Put16(bmp, 1);
    Put16(bmp, 24);
    for (int i = 0; i < 6; ++i)
        Put32(bmp, 0);
    std::string pixels;
    for (RGBA pixel : row) {
        pixels += static_cast<char>(pixel.blue);
        pixels += static_cast<char>(pixel.green);
        pixels += static_cast<char>(pixel.red);
    }
    pixels.resize(stride, '\0');
    return bmp + pixels;
}

const RGBA Red{255, 0, 0, 255};
const RGBA Green{0, 255, 0, 255};
const RGBA Blue{0, 0, 255, 255};
const RGBA White{255, 255, 255, 255};

// The drawing of tests/games/surfaces, done here.
Surface ExpectedScreen() {
    HeadlessDriver driver(32, 24);
    if (!driver.Loaded())
        return Surface();
    Surface s(12, 10);
    FillRectangle(s, 0, 0, 12, 10, Blue);
    DrawLine(s, 0, 0, 11, 9, Red);
    DrawLine(s, 11, -3, -4, 12, Red);
    DrawCircle(s, 8, 3, 2, Red, Green);
    SetPixel(s, 11, 9, Red);
    Surface turned = s;
    Rotate(turned, 90, false);
    SetPixel(turned, 0, 0, White);
    Surface grown = s;
    Rotate(grown, -30, true);
    Surface pair(2, 1);
    pair.At(0, 0) = Red;
    pair.At(1, 0) = White;
    pair.Rescale(4, 3);
    ImageHandle image(CreateSurfaceImage(s));
    FillRectangle(s, 2, 2, 10, 8, Green);
    BlitSurface(s, 0, 0);
    video::BlitImage(image.get(), 12, 0);
    BlitSurface(turned, 0, 12);
    BlitSurface(pair, 26, 0);
    BlitSurface(grown, 14, 10);
    Surface grabbed = GrabSurface(12, 0, 4, 4);
    BlitSurface(grabbed, 28, 20);
    Surface veil(6, 4);
    FillRectangle(veil, 0, 0, 6, 4, RGBA{255, 255, 255, 100});
    BlitSurface(veil, -2, 20);
    return driver.Screen();
}

TEST(SurfaceGame, DrawnSurfacesReachTheScreenExactly) {
    EngineTree tree(TestName(), SurfaceLayout());
    tree.CopyTestGame("surfaces");
    tree.WriteFile("games/surfaces/images/pair.bmp", BmpRow({Red, White}));
    ASSERT_EQ(RunGame(tree, "surfaces", true), 0) << tree.ReadFile("stderr.txt");
    EXPECT_EQ(tree.ReadFile("stderr.txt").find("rror"), std::string::npos)
        << tree.ReadFile("stderr.txt");
    Surface frame;
    ASSERT_TRUE(LastFrame(tree, frame));
    Surface expected = ExpectedScreen();
    ASSERT_EQ(frame.Width(), 32);
    ASSERT_EQ(frame.Height(), 24);
    ASSERT_EQ(expected.Width(), 32);
    // A few pixels by hand, then every pixel.
    EXPECT_EQ(frame.At(0, 0), Red);    // the line on the surface
    EXPECT_EQ(frame.At(3, 3), Green);  // the later rectangle
    EXPECT_EQ(frame.At(12, 0), Red);   // the image made before it
    EXPECT_EQ(frame.At(0, 12), White); // the turned clone's own white pen
    EXPECT_EQ(frame.At(26, 0), Red);   // the loaded and stretched picture
    EXPECT_EQ(frame.At(29, 2), White);
    EXPECT_EQ(frame.At(28, 20), Red);                       // grabbed from the image's corner
    EXPECT_EQ(frame.At(0, 23), (RGBA{100, 100, 100, 255})); // veil over black
    int differences = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            if (frame.At(x, y) != expected.At(x, y)) {
                if (++differences <= 10)
                    ADD_FAILURE() << "pixel " << x << "," << y << " differs";
            }
    EXPECT_EQ(differences, 0);
}

} // namespace

namespace {

// The messages a game ends with, as the engine reports them.
TEST(SurfaceGame, MessagesOfFailedCalls) {
    struct Case {
        const char* script; // of tests/games/surface-messages
        const char* message;
    };
    const Case cases[] = {
        {"too-few-arguments.js", "CreateSurface called with less than 2 parameters"},
        {"too-few-method-arguments.js", "tvSurfaceRotate called with less than 2 parameters"},
        {"missing-picture.js", "Could not load image 'missing.png'"},
    };
    for (const Case& c : cases) {
        EngineTree tree(std::string("Messages") + std::to_string(&c - cases), SurfaceLayout());
        tree.CopyTestGame("surface-messages", "games/surfaces");
        tree.WriteFile("games/surfaces/game.inf", std::string("script=") + c.script + "\n");
        EXPECT_EQ(RunGame(tree, "surfaces", false), 0) << c.script;
        std::string errors = tree.ReadFile("stderr.txt");
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.script << "\n" << errors;
        EXPECT_EQ(errors.find("went on"), std::string::npos) << c.script << "\n" << errors;
    }
}

} // namespace
