/*
 * Runs the wsimport tool, which cuts a PNG into the nine pieces of a .rws window style, and checks
 * its output in two ways. One compares the file with bytes built by ExpectedRws, for slices given
 * as options or read from guide pixels. The other loads the file into the engine's WindowStyle,
 * draws it through headless.so and grabs the result to compare it with the source picture. The
 * last test checks exit statuses and error text for input the tool refuses.
 */
#include "Fixtures.h"
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "graphics/VideoDriver.h"
#include "graphics/WindowStyle.h"
#include "startup/EngineConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::settings;
using namespace talvex::test;

namespace {

// Every pixel its own colour.
Picture Numbered(int width, int height) {
    // Colours differ as long as 20 * x and 20 * y fit in a byte, so up to 13 pixels a side; the
    // largest picture here is 10x9. Alpha varies with x as well, which shows whether it is carried
    // over unchanged.
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.At(x, y) = RGBA{static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 20),
                              static_cast<uint8_t>(x + y), static_cast<uint8_t>(200 + x)};
    return p;
}

// The .rws bytes for a picture cut at left/top/right/bottom.
std::vector<uint8_t> ExpectedRws(const Picture& p, int ox, int oy, int w, int h, int l, int t,
                                 int r, int b) {
    // What is left for the middle: a 9x8 picture cut at 2, 1, 3, 2 has 9 - 2 - 3 = 4 by 8 - 1 - 2
    // = 5.
    int mw = w - l - r, mh = h - t - b;
    struct Rect {
        int x, y, w, h;
    };
    // Pieces run clockwise from the top left corner, with the middle last. The order matters,
    // since the file is compared as one byte sequence.
    Rect rects[9] = {{0, 0, l, t},       {l, 0, mw, t},          {l + mw, 0, r, t},
                     {l + mw, t, r, mh}, {l + mw, t + mh, r, b}, {l, t + mh, mw, b},
                     {0, t + mh, l, b},  {0, t, l, mh},          {l, t, mw, mh}};
    std::vector<uint8_t> bytes = {'.', 'r', 'w', 's', 2, 0};
    bytes.resize(64, 0);
    for (const Rect& rect : rects) {
        // Width and height are 16-bit with the low byte first; the high bytes are fixed at 0, so a
        // piece may be at most 255 pixels a side.
        bytes.insert(bytes.end(),
                     {static_cast<uint8_t>(rect.w), 0, static_cast<uint8_t>(rect.h), 0});
        for (int y = 0; y < rect.h; ++y)
            for (int x = 0; x < rect.w; ++x) {
                // ox and oy move the cut inside a larger picture, which lets the caller skip a
                // guide row and column.
                RGBA c = p.At(ox + rect.x + x, oy + rect.y + y);
                bytes.insert(bytes.end(), {c.red, c.green, c.blue, c.alpha});
            }
    }
    return bytes;
}

TEST(Wsimport, SlicesGivenOrReadFromGuideLines) {
    std::string dir = ScratchDir("ws-slices");
    Picture picture = Numbered(9, 8);
    SavePng(dir + "/plain.png", picture);
    // The slices are given as left, top, right, bottom.
    ToolResult r = RunTool("wsimport", {"--slices", "2,1,3,2", dir + "/plain.png", dir + "/a.rws"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir + "/a.rws"), ExpectedRws(picture, 0, 0, 9, 8, 2, 1, 3, 2));

    // One number serves for the four sides, leaving a middle of 9 - 6 = 3 by 8 - 6 = 2.
    r = RunTool("wsimport", {"--border", "3", dir + "/plain.png", dir + "/b.rws"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir + "/b.rws"), ExpectedRws(picture, 0, 0, 9, 8, 3, 3, 3, 3));

    // The same picture with a guide row and column: marks over the middle.
    Picture guided = Numbered(10, 9);
    // Opaque pixels mark the middle's extent: columns 3 to 5 here and rows 2 to 6 below. Without
    // the guide line they are columns 2 to 4 and rows 1 to 5.
    for (int x = 0; x < 10; ++x)
        guided.At(x, 0) = RGBA{0, 0, 0, static_cast<uint8_t>(x >= 3 && x < 6 ? 255 : 0)};
    for (int y = 1; y < 9; ++y)
        guided.At(0, y) = RGBA{0, 0, 0, static_cast<uint8_t>(y >= 2 && y < 7 ? 255 : 0)};
    SavePng(dir + "/guided.png", guided);
    r = RunTool("wsimport", {dir + "/guided.png", dir + "/c.rws"});
    ASSERT_EQ(r.status, 0) << r.err;
    // left 2, top 1, right 10 - 6 = 4, bottom 9 - 7 = 2
    EXPECT_EQ(ReadBytes(dir + "/c.rws"), ExpectedRws(guided, 1, 1, 9, 8, 2, 1, 4, 2));
}

// The style's pieces drawn around an inner rectangle of the middle's size
// give back the picture they were cut from.
TEST(Wsimport, TheEngineDrawsTheStyleBackAsThePicture) {
    std::string dir = ScratchDir("ws-draw");
    Picture picture = Numbered(9, 8);
    for (RGBA& c : picture.pixels)
        c.alpha = 255; // opaque, so drawing copies the pixels
    SavePng(dir + "/frame.png", picture);
    ASSERT_EQ(
        RunTool("wsimport", {"--slices", "2,1,3,2", dir + "/frame.png", dir + "/f.rws"}).status, 0);

    // The driver is named without a path and is loaded from the run tree. The style file is opened
    // after this change of directory, so its path must still hold from there.
    ASSERT_EQ(chdir(TALVEX_DIST_DIR), 0);
    EngineConfig config;
    config.driver = "headless.so";
    config.defaultWidth = 32;
    config.defaultHeight = 24;
    ASSERT_TRUE(LoadVideoDriver(nullptr, config));
    {
        // This inner block ends before the driver is unloaded, so the grabbed image is released
        // while its driver still exists.
        WindowStyle style;
        std::string path = dir + "/f.rws";
        ASSERT_TRUE(style.Load(FilePtr(std::fopen(path.c_str(), "rb"))));
        // The inner rectangle is 4x5 at (10, 10). With 2 pixels on the left and 1 on top, the
        // whole frame starts at (8, 9), where the grab below begins.
        style.Draw(10, 10, 4, 5);
        ImageHandle grabbed(video::GrabImage(8, 9, 9, 8));
        const RGBA* pixels = video::LockImage(grabbed.get());
        ASSERT_NE(pixels, nullptr);
        std::vector<RGBA> shown(pixels, pixels + 9 * 8);
        video::UnlockImage(grabbed.get());
        EXPECT_TRUE(shown == picture.pixels);
    }
    UnloadVideoDriver();
}

TEST(Wsimport, Refusals) {
    std::string dir = ScratchDir("ws-refusals");
    SavePng(dir + "/plain.png", Numbered(6, 6));
    Picture twoRuns = Numbered(8, 8);
    // Marks columns 2 and 5 with a gap between them, so the top row has two runs and the middle is
    // ambiguous.
    for (int x = 0; x < 8; ++x)
        twoRuns.At(x, 0).alpha = (x == 2 || x == 5) ? 255 : 0;
    SavePng(dir + "/tworuns.png", twoRuns);
    WriteBytes(dir + "/junk.png", {1, 2, 3, 4});
    struct Case {
        std::vector<std::string> args;
        int status;
        // An empty text means that the error output is not compared.
        std::string err;
    };
    std::string plain = dir + "/plain.png";
    // Slices of 3 and 3 use up the whole width of 6. Status 1 stands for files and pictures that
    // fail, status 2 for a wrong command line, such as three slice numbers or a missing output
    // name.
    for (const Case& c : std::vector<Case>{
             {{"--slices", "3,1,3,1", plain, dir + "/o.rws"},
              1,
              "wsimport: " + plain + ": the picture (6x6) leaves no middle for these slices\n"},
             {{dir + "/tworuns.png", dir + "/o.rws"},
              1,
              "wsimport: " + dir +
                  "/tworuns.png: the top row holds no single run of guide pixels "
                  "(or give --slices)\n"},
             {{dir + "/junk.png", dir + "/o.rws"},
              1,
              "wsimport: " + dir + "/junk.png: not a picture that can be read\n"},
             {{dir + "/none.png", dir + "/o.rws"},
              1,
              "wsimport: " + dir + "/none.png: cannot be opened\n"},
             {{"--border", "1", plain, dir + "/no/dir/o.rws"},
              1,
              "wsimport: " + dir + "/no/dir/o.rws: cannot be written\n"},
             {{"--slices", "1,2,3", plain, dir + "/o.rws"}, 2, ""},
             {{plain}, 2, ""},
         }) {
        ToolResult r = RunTool("wsimport", c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        }
    }
    // One check after the loop covers the cases that name this output.
    EXPECT_FALSE(FileExists(dir + "/o.rws"));
    EXPECT_EQ(RunTool("wsimport", {"--help"}).status, 0);
}

} // namespace
