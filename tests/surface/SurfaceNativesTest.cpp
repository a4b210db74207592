// The surface objects as scripts see them, run in a script host with the
// headless driver: makers, methods and their messages, pen and brush
// colours, clones, images made from surfaces, and sizes that hold nothing.
#include "Headless.h"
#include "script/NativeSupport.h"
#include "script/SpiderMonkeyHost.h"
#include "shell/Directories.h"
#include "support/FakeServices.h"
#include "support/Scratch.h"
#include "support/ScriptEval.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::script;
using namespace talvex::shell;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

const RGBA Black{0, 0, 0, 255};
const RGBA White{255, 255, 255, 255};
const RGBA Red{255, 0, 0, 255};
const RGBA Green{0, 255, 0, 255};

// The game hands out a 2 × 1 picture, red then green, for "pair.png" and
// nothing for any other name.
class SurfaceServices : public FakeServices {
public:
    // Each name is recorded before it is judged, so `loaded` also lists names that were answered
    // with null.
    std::unique_ptr<Surface> LoadSurface(const std::string& name) override {
        loaded.push_back(name);
        if (name != "pair.png")
            return nullptr;
        auto surface = std::make_unique<Surface>(2, 1);
        surface->At(0, 0) = Red;
        surface->At(1, 0) = Green;
        return surface;
    }
    // Names in call order. Besides showing what was asked for, the list tells how far a script
    // got: a name that follows a failing call must not turn up here.
    std::vector<std::string> loaded;
};

// Script hosts are locals of the test bodies, so they are gone before TearDown ends scripting. The
// screen, the folder and the services live as long as the fixture object.
class SurfaceNatives : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(driver_.Loaded());
        // With every pixel black beforehand, a later Black at some place means that nothing
        // visible was drawn there.
        driver_.Fill(Black);
        root_ = fs::path(ScratchRoot()) / TestName();
        // Leftovers of an earlier run under the same test name would otherwise mix with this one.
        fs::remove_all(root_);
        fs::create_directories(root_ / "scripts");
        // Comes after the folders are made. Run writes the script through root_ but opens it by
        // its relative name.
        ASSERT_TRUE(EnterDirectory(root_.string()));
        ASSERT_TRUE(InitScripting(&services_));
    }
    void TearDown() override {
        // Undoes SetUp in reverse: scripting ends while the run folder is still the current one.
        FinishScripting();
        LeaveDirectory();
    }

    // Runs `text` as scripts/main.js in `host`.
    bool Run(ScriptHost& host, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadAndRun opens it.
        std::ofstream(root_ / "scripts" / "main.js", std::ios::binary) << text;
        return LoadAndRun(host, "scripts/main.js", services_.files.OpenGameFile("scripts/main.js"));
    }
    // Evaluates an expression in the host and returns it as text.
    std::string Eval(ScriptHost& host, const std::string& expression) {
        return EvalInHost(host, expression);
    }
    // Reads the whole screen again at each call, so it shows whatever has been drawn up to that
    // moment.
    RGBA ScreenAt(int x, int y) { return driver_.Screen().At(x, y); }

    // Wide enough for two 8-pixel surfaces side by side: the clone test puts the original at x = 0
    // and its clone at x = 8.
    HeadlessDriver driver_{16, 8};
    fs::path root_;
    SurfaceServices services_;
};

// The eleven methods of the surface objects and their size (getWidth and
// getHeight, an extension).
TEST_F(SurfaceNatives, ObjectsCarryTheirMethodsAndImagesOnlyBlit) {
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, "var s = CreateSurface(4, 3); var i = s.createImage();"
                          "var c = s.clone(); var l = LoadSurface('pair.png');"
                          "var g = GrabSurface(0, 0, 2, 2);"));
    // In sorted order, to match the sort() in the query; the order in which the methods were
    // defined then plays no part.
    const std::string methods =
        "blit,circle,clone,createImage,getHeight,getWidth,line,rectangle,resize,rotate,"
        "setBrushColor,setPenColor,setPixel";
    // One surface from each way of making one: created, cloned, loaded and grabbed.
    // getOwnPropertyNames leaves out inherited names, so the methods must sit on the objects
    // themselves.
    for (const char* name : {"s", "c", "l", "g"})
        EXPECT_EQ(Eval(host, std::string("Object.getOwnPropertyNames(") + name + ").sort().join()"),
                  methods)
            << name;
    EXPECT_EQ(Eval(host, "Object.getOwnPropertyNames(i).join()"), "blit");
    // Unlike the own-name list, typeof also looks along the prototype chain, so this rules out an
    // inherited getWidth.
    EXPECT_EQ(Eval(host, "typeof i.getWidth"), "undefined");
    // Declared argument counts.
    EXPECT_EQ(Eval(host, "[CreateSurface.length, LoadSurface.length, GrabSurface.length].join()"),
              "2,1,4");
    // The results pair up by position with the expected numbers: s.blit gives 2, s.createImage 0,
    // and so on to i.blit with 2.
    EXPECT_EQ(Eval(host, "[s.blit, s.createImage, s.setPenColor, s.setBrushColor, s.setPixel,"
                         " s.line, s.circle, s.rectangle, s.rotate, s.resize, s.clone, i.blit]"
                         ".map(function (f) { return f.length; }).join()"),
              "2,0,1,1,2,4,3,4,2,2,0,2");
    EXPECT_EQ(services_.loaded, (std::vector<std::string>{"pair.png"}));
    EXPECT_FALSE(host.Stopped());
}

TEST_F(SurfaceNatives, MissingArgumentsStopTheScriptWithTheirMessage) {
    struct Case {
        const char* call;
        const char* message;
    };
    // Each call passes exactly one argument too few. Messages of makers carry the name the script
    // uses, those of methods a longer native name, such as tvSurfaceBlit for s.blit.
    const Case cases[] = {
        {"CreateSurface(1)", "CreateSurface called with less than 2 parameters"},
        {"LoadSurface()", "LoadSurface called with less than 1 parameters"},
        {"GrabSurface(0, 0, 1)", "GrabSurface called with less than 4 parameters"},
        {"s.blit(0)", "tvSurfaceBlit called with less than 2 parameters"},
        {"s.setPenColor()", "tvSurfaceSetPenColor called with less than 1 parameters"},
        {"s.setBrushColor()", "tvSurfaceSetBrushColor called with less than 1 parameters"},
        {"s.setPixel(0)", "tvSurfaceSetPixel called with less than 2 parameters"},
        {"s.line(0, 0, 1)", "tvSurfaceLine called with less than 4 parameters"},
        {"s.circle(0, 0)", "tvSurfaceCircle called with less than 3 parameters"},
        {"s.rectangle(0, 0, 1)", "tvSurfaceRectangle called with less than 4 parameters"},
        {"s.rotate(90)", "tvSurfaceRotate called with less than 2 parameters"},
        {"s.resize(4)", "tvSurfaceResize called with less than 2 parameters"},
        {"s.createImage().blit(1)", "tvImageBlit called with less than 2 parameters"},
    };
    for (const Case& c : cases) {
        // A host that has been stopped stays so, and CreateSurface fails on it, so each case needs
        // its own.
        SpiderMonkeyHost host;
        // The services are shared by all cases; text or names left from the previous one would
        // spoil the checks below.
        services_.exitMessage.clear();
        services_.loaded.clear();
        // Run is true even when a missing argument ends the script, so the stop has to be read
        // from the host. The LoadSurface after the call is a marker: if the script went on,
        // 'after' would be in `loaded`.
        ASSERT_TRUE(Run(host, std::string("var s = CreateSurface(2, 2);\n") + c.call +
                                  ";\nLoadSurface('after');\n"));
        EXPECT_TRUE(host.Stopped()) << c.call;
        EXPECT_EQ(host.Error().message, c.message);
        // Searched rather than compared, because the exit message may hold more than the bare text
        // that the host's error has.
        EXPECT_NE(services_.exitMessage.find(c.message), std::string::npos) << c.call;
        EXPECT_EQ(services_.loaded, std::vector<std::string>{}) << c.call;
    }
}

// Methods go on working while the stop flag is set; the makers return
// false then, which ends the script.
TEST_F(SurfaceNatives, MethodsReturnTrueAfterAnError) {
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, "var s = CreateSurface(2, 2);"));
    // Sets the stop flag from outside, with no script running, so the calls below start on a host
    // that is already stopped.
    ReportScriptError(host, "stopped");
    // The red pixel at (0, 0) of the 2 × 2 surface covers (0, 0) to (1, 1) once it is stretched to
    // 4 × 4. The closing 'ran' becomes the result only if no call before it ended the script.
    EXPECT_EQ(Eval(host, "s.setPenColor(Color(255, 0, 0)); s.setPixel(0, 0); s.resize(4, 4);"
                         "s.blit(0, 0); s.clone().rotate(90, true); s.createImage(); 'ran'"),
              "ran");
    EXPECT_EQ(ScreenAt(1, 1), Red); // the stretched red pixel
    // Here the maker ends the evaluation, so 'ran' is never reached and EvalInHost gives its error
    // text.
    EXPECT_EQ(Eval(host, "CreateSurface(1, 1); 'ran'"), "<error>");
    EXPECT_EQ(Eval(host, "GrabSurface(0, 0, 1, 1); 'ran'"), "<error>");
}

TEST_F(SurfaceNatives, PenAndBrushColoursAndFreshColoursForClones) {
    SpiderMonkeyHost host;
    // The clone is taken after the line but before the circle. It is blitted 8 to the right, so
    // its pixel (x, y) is read at (x + 8, y).
    ASSERT_TRUE(Run(host, R"(
        var s = CreateSurface(8, 4);
        s.setBrushColor(Color(0, 0, 255));
        s.rectangle(0, 0, 8, 4);
        s.setPenColor(Color(255, 0, 0));
        s.setPixel(0, 0);
        s.line(1, 1, 3, 1);
        var c = s.clone();
        c.setPixel(0, 1);           // the clone's pen is white
        c.rectangle(4, 0, 6, 2);    // and its brush transparent black
        s.circle(6, 2, 1);          // red outline, blue inside
        s.blit(0, 0);
        c.blit(8, 0);
    )"));
    // Run alone would not show a script that ended early, and the pixel checks would then fail
    // without a reason.
    ASSERT_FALSE(host.Stopped()) << host.Error().message;
    const RGBA Blue{0, 0, 255, 255};
    // The original: red pen, blue brush.
    EXPECT_EQ(ScreenAt(0, 0), Red);
    // Both ends of a line are drawn: from (1, 1) to (3, 1) gives x = 1, 2 and 3.
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(ScreenAt(x, 1), Red) << x;
    // The clone set its own (0, 1) to white; blue here shows that the two do not share pixels.
    EXPECT_EQ(ScreenAt(0, 1), Blue);
    // A circle of radius 1 around (6, 2) has its outline at (6, 1) and (5, 2), and the brush
    // colour at its centre.
    EXPECT_EQ(ScreenAt(6, 1), Red);
    EXPECT_EQ(ScreenAt(5, 2), Red);
    EXPECT_EQ(ScreenAt(6, 2), Blue);
    // The clone: its copy of the pixels, white pen, and a rectangle cleared
    // to alpha 0, which lets the black screen show through.
    EXPECT_EQ(ScreenAt(8, 0), Red);
    EXPECT_EQ(ScreenAt(8, 1), White);
    EXPECT_EQ(ScreenAt(9, 1), Red);
    // The rectangle from (4, 0) to (6, 2) leaves out its far edges, so it clears x 4 to 5 and y 0
    // to 1, which is 12 to 13 on the screen; x = 14 stays blue. Drawing on a surface replaces
    // pixels, since blending a transparent brush would have left the blue.
    EXPECT_EQ(ScreenAt(12, 0), Black);
    EXPECT_EQ(ScreenAt(13, 1), Black);
    EXPECT_EQ(ScreenAt(14, 0), Blue);
    EXPECT_EQ(ScreenAt(14, 2), Blue); // no circle on the clone
}

TEST_F(SurfaceNatives, ImagesKeepThePixelsOfTheirMoment) {
    SpiderMonkeyHost host;
    // The image is made while the surface is red, and the surface turns green before either is
    // blitted. An image that shared the pixels would come out green.
    ASSERT_TRUE(Run(host, R"(
        var s = CreateSurface(2, 2);
        s.setBrushColor(Color(255, 0, 0));
        s.rectangle(0, 0, 2, 2);
        var i = s.createImage();
        s.setBrushColor(Color(0, 255, 0));
        s.rectangle(0, 0, 2, 2);
        i.blit(0, 0);
        s.blit(2, 0);
    )"));
    EXPECT_EQ(ScreenAt(1, 1), Red);
    EXPECT_EQ(ScreenAt(3, 1), Green);
    // Not drawn while the frame is being skipped.
    host.SetTiming(graphics::FrameTiming{0, false});
    // Both targets are still black from SetUp. The 'ran' shows that a skipped image blit returns
    // normally and does not end the script.
    EXPECT_EQ(Eval(host, "i.blit(4, 0); s.blit(6, 0); 'ran'"), "ran");
    EXPECT_EQ(ScreenAt(4, 0), Black);
    EXPECT_EQ(ScreenAt(6, 0), Green); // surfaces do not look at the flag
}

TEST_F(SurfaceNatives, LoadedAndGrabbedSurfaces) {
    SpiderMonkeyHost host;
    // Grabbing is allowed while a frame rate is set.
    host.SetTiming(graphics::FrameTiming{30});
    // The grab takes red, green and one black pixel from row 0 and puts them in row 2. A picture
    // that cannot be loaded still gives the script an object, whose methods can be called without
    // ending it.
    ASSERT_TRUE(Run(host, R"(
        var l = LoadSurface('pair.png');
        l.blit(0, 0);
        var g = GrabSurface(0, 0, 3, 1);
        g.blit(0, 2);
        var missing = LoadSurface('missing.png');
        missing.setPixel(0, 0);
        missing.blit(0, 0);
    )"));
    ASSERT_FALSE(host.Stopped()) << host.Error().message;
    // Only g.blit writes to row 2, so these colours went to the screen and came back through the
    // grab.
    EXPECT_EQ(ScreenAt(0, 2), Red);
    EXPECT_EQ(ScreenAt(1, 2), Green);
    EXPECT_EQ(ScreenAt(2, 2), Black);
}

TEST_F(SurfaceNatives, SizesThatHoldNoPixelsGiveEmptySurfaces) {
    SpiderMonkeyHost host;
    // The loop runs the drawing methods on every empty surface, where they must do nothing and not
    // fail. The last part compares two resizes of a red square: to a side of 0, which empties it,
    // and to a side of 20000, which is refused.
    ASSERT_TRUE(Run(host, R"(
        var made = [CreateSurface(0, 5), CreateSurface(-3, 2), CreateSurface(20000, 1),
                    CreateSurface(1, 16385), GrabSurface(0, 0, 0, 4), GrabSurface(0, 0, 4, -1),
                    GrabSurface(0, 0, 1, 99999)];
        for (var n = 0; n < made.length; ++n) {
            var s = made[n];
            s.setPixel(0, 0); s.line(0, 0, 5, 5); s.circle(1, 1, 3); s.rectangle(0, 0, 9, 9);
            s.rotate(45, true); s.resize(4, 4); s.clone().blit(0, 0); s.createImage().blit(0, 0);
            s.blit(0, 0);
        }
        var shrunk = CreateSurface(2, 2);
        shrunk.setBrushColor(Color(255, 0, 0));
        shrunk.rectangle(0, 0, 2, 2);
        var kept = shrunk.clone();
        shrunk.resize(0, 2);
        shrunk.blit(0, 0);
        shrunk.rectangle(0, 0, 2, 2);
        kept.resize(20000, 2);
        kept.blit(4, 0);
    )"));
    ASSERT_FALSE(host.Stopped()) << host.Error().message;
    // The resized surfaces were blitted at (0, 0) as 4 × 4 transparent ones.
    EXPECT_EQ(ScreenAt(0, 0), Black);
    // Also covers `shrunk`: had resize(0, 2) been refused like the oversized one, its red square
    // would show at (0, 0) and (1, 1).
    EXPECT_EQ(ScreenAt(1, 1), Black);
    // Too large to allocate: the surface stays as it was.
    EXPECT_EQ(ScreenAt(4, 0), Red);
    EXPECT_EQ(ScreenAt(5, 1), Red);
    // A stretched `kept` would have painted red here too; the surface is still 2 wide, covering x
    // = 4 and 5.
    EXPECT_EQ(ScreenAt(6, 0), Black);
}

} // namespace
