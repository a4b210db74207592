// The player page's own paths, in headless Chromium: keys, mouse and
// controller events dispatched on the page reach a waiting game as the
// native engine's codes (through the page's input buffer and the worker's
// Atomics.wait), the stop button closes a waiting game the way closing its
// window does, with its saves written, the canvas shows the presented frame,
// and a page served without the isolation headers gets them from its
// service worker.
#include "../demo/DemoRun.h"
#include "PageRun.h"
#include "support/EngineTree.h"
#include "support/FileContents.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>
#include <string>

using namespace talvex::test;

namespace {

// A key the page is given: KeyboardEvent's code and key, and the name of
// the engine's key the game should get (tests/games/page-input).
struct PageKey {
    const char* code;
    const char* key;
    const char* engineKey;
};

TEST(PlayerPage, KeysAndTheMouseReachAWaitingGameAsTheNativeCodes) {
    ASSERT_TRUE(PlayerStaged()) << "no web player page in " << PlayerDir()
                                << " (make web stages it)";
    const PageKey keys[] = {
        {"KeyA", "a", "A"},
        {"KeyQ", "a", "A"},   // a layout with A where Q is: letters by the layout
        {"Digit1", "!", "1"}, // shifted: digits by their place
        {"ArrowUp", "ArrowUp", "UP"},
        {"NumpadEnter", "Enter", "ENTER"},
        {"Semicolon", ":", "SEMICOLON"},
        {"BracketLeft", "[", "OPENBRACE"},
        {"Backquote", "`", "TILDE"},
        {"Space", " ", "SPACE"},
        {"F5", "F5", "F5"}, // the browser's reload key goes to the game
    };
    std::string events = "[";
    std::string expected;
    int at = 50;
    for (const PageKey& key : keys) {
        events += std::string(R"({"type": "keydown", "code": ")") + key.code + R"(", "key": ")" +
                  key.key + R"(", "afterMs": )" + std::to_string(at) + "},";
        events += std::string(R"({"type": "keyup", "code": ")") + key.code + R"(", "key": ")" +
                  key.key + R"(", "afterMs": )" + std::to_string(at + 10) + "},";
        expected += std::string(key.engineKey) + " ";
        at += 20;
    }
    events += R"({"type": "mousemove", "x": 10, "y": 20, "afterMs": )" + std::to_string(at) + "},";
    events += R"({"type": "mousedown", "x": 10, "y": 20, "button": 0, "afterMs": )" +
              std::to_string(at + 10) + "},";
    // Escape ends the game's loop; its exit message then waits for a key.
    for (const char* key : {"Escape", "Enter"}) {
        at += 200;
        events += std::string(R"({"type": "keydown", "code": ")") + key + R"(", "key": ")" + key +
                  R"(", "afterMs": )" + std::to_string(at) + "},";
        events += std::string(R"({"type": "keyup", "code": ")") + key + R"(", "key": ")" + key +
                  R"(", "afterMs": )" + std::to_string(at + 10) + "},";
    }
    // The button goes up after the game has read it down.
    events += R"({"type": "mouseup", "x": 10, "y": 20, "button": 0, "afterMs": )" +
              std::to_string(at - 100) + "}]";
    expected += "/ mouse 10,20 left true";

    EngineTree tree("page-input", TreeLayout().NoKeys());
    tree.CopyTestGame("page-input");
    PageRun page(tree.Path("page"), tree.Path("games"));
    PageConfig config; // the real clock: the game waits in Atomics.wait
    config.events = events;
    PageReport web = page.Open("page-input", config, 60);
    ASSERT_TRUE(web.arrived) << web.failure;
    EXPECT_EQ(web.exitCode, 0) << web.standardError;
    ASSERT_EQ(web.messages.size(), 1u) << web.standardError;
    EXPECT_EQ(web.messages[0].text, expected);
}

// A controller of the standard mapping acts as the native controller
// mapping does: A and Start as Enter (one key held by both goes down once and
// up with the last), the d-pad and the left stick past its dead zone as the
// arrows, X as Space, B as Escape.
TEST(PlayerPage, AControllerActsAsTheNativeControllerKeys) {
    ASSERT_TRUE(PlayerStaged()) << "no web player page in " << PlayerDir()
                                << " (make web stages it)";
    const char* const states[] = {
        R"("buttons": [0])",    // A: Enter down
        R"("buttons": [0, 9])", // Start too: Enter stays down
        R"("buttons": [9])",    // A up: Enter still held by Start
        R"("buttons": [])",     // Enter up
        R"("buttons": [12])",   // the d-pad's up
        R"("buttons": [])",     //
        R"("axes": [-0.6, 0])", // the stick left
        R"("axes": [-0.2, 0])", // inside the dead zone: released
        R"("axes": [-0.6, 0])", // so left again is a new press
        R"("axes": [0, 0.9])",  // the stick down
        R"("axes": [0, 0])",    //
        R"("buttons": [2])",    // X: Space
        R"("buttons": [])",     //
        R"("buttons": [1])",    // B: Escape ends the game's loop
        R"("buttons": [])",     //
        R"("buttons": [0])",    // Enter for the exit message
        R"("buttons": [])",
    };
    std::string events = "[";
    int at = 100;
    for (const char* state : states) {
        events += std::string(R"({"type": "gamepad", )") + state + R"(, "afterMs": )" +
                  std::to_string(at) + "},";
        at += 100; // the page reads controllers once per display refresh
    }
    events.back() = ']';

    EngineTree tree("page-input", TreeLayout().NoKeys());
    tree.CopyTestGame("page-input");
    PageRun page(tree.Path("page"), tree.Path("games"));
    PageConfig config;
    config.events = events;
    PageReport web = page.Open("page-input", config, 60);
    ASSERT_TRUE(web.arrived) << web.failure;
    ASSERT_EQ(web.messages.size(), 1u) << web.standardError;
    const std::string& text = web.messages[0].text;
    EXPECT_EQ(text.substr(0, text.find(" / mouse")), "ENTER UP LEFT LEFT DOWN SPACE");
}

// As EndOfProcess.ClosingTheWindowWritesTheSavesFirst natively: the game has
// written two save files and waits for keys when the stop button is pressed.
TEST(PlayerPage, TheStopButtonClosesAWaitingGameWithItsSaves) {
    ASSERT_TRUE(PlayerStaged()) << "no web player page in " << PlayerDir()
                                << " (make web stages it)";
    EngineTree tree("saver", TreeLayout().NoKeys());
    tree.CopyTestGame("saver");
    tree.WriteFile("games/saver/game.inf", "name=Saver\nscript=shown-waiting.js\n");
    PageRun page(tree.Path("page"), tree.Path("games"));
    PageConfig config;
    config.environment["TALVEX_CLOCK"] = "virtual";
    config.collect = {"/talvex/games/saver/save"};
    config.stopAfterMs = 300;
    PageReport web = page.Open("saver", config, 60);
    ASSERT_TRUE(web.arrived) << web.failure;
    EXPECT_TRUE(web.stopped);
    EXPECT_EQ(web.exitCode, 0) << "the engine's own close, not the worker ended: "
                               << web.standardError;
    EXPECT_NE(web.files["/talvex/games/saver/save/slot.sav"].find("gold=7\n"), std::string::npos);
    EXPECT_NE(web.files["/talvex/games/saver/save/hold.sav"].find("name=Ann\n"), std::string::npos);
    EXPECT_EQ(web.files.count("/talvex/games/saver/save/unwritten.sav"), 0u);
}

// draw-once (four coloured quarters in a white frame, drawn once, then a
// wait for a key) played in the page and stopped after its frame.
struct DrawOnceRun {
    PageReport report;
    std::string folder; // the run's files
};

DrawOnceRun PlayDrawOnce(PageConfig config) {
    EngineTree tree("draw-once", TreeLayout().NoKeys());
    tree.CopyTestGame("draw-once");
    PageRun page(tree.Path("page"), tree.Path("games"));
    config.stopAfterMs = 300;
    return {page.Open("draw-once", config, 60), page.Folder()};
}

// A static host sends no isolation headers: the page's service worker adds
// them and the page loads once more, and then plays.
TEST(PlayerPage, WithoutTheHeadersTheServiceWorkerIsolatesThePage) {
    ASSERT_TRUE(PlayerStaged()) << "no web player page in " << PlayerDir()
                                << " (make web stages it)";
    PageConfig config;
    config.isolationHeaders = false;
    PageReport web = PlayDrawOnce(config).report;
    ASSERT_TRUE(web.arrived) << web.failure;
    EXPECT_TRUE(web.stopped);
    EXPECT_EQ(web.exitCode, 0) << web.standardError;
}

// What the page's canvas shows is the frame the engine presented last, pixel
// for pixel (opaque, at the game's size).
TEST(PlayerPage, TheCanvasShowsThePresentedFrame) {
    ASSERT_TRUE(PlayerStaged()) << "no web player page in " << PlayerDir()
                                << " (make web stages it)";
    PageConfig config;
    config.environment["TALVEX_CAPTURE_DIR"] = "/capture";
    config.collect = {"/capture"};
    DrawOnceRun run = PlayDrawOnce(config);
    const PageReport& web = run.report;
    ASSERT_TRUE(web.arrived) << web.failure;
    std::map<int, std::string> frames = CollectedFrames(web, "/capture");
    ASSERT_FALSE(frames.empty()) << web.standardError;
    ASSERT_FALSE(web.canvas.empty());
    const std::string presented = run.folder + "/presented.png";
    const std::string shown = run.folder + "/canvas.png";
    WriteText(presented, frames.rbegin()->second);
    WriteText(shown, web.canvas);
    EXPECT_TRUE(SamePixels(LoadPng(presented), LoadPng(shown)))
        << presented << " against " << shown;
}

} // namespace
