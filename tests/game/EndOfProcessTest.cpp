// How the engine ends when the player closes the window or the system asks
// it to stop: save files a script wrote are on disk even when their objects
// were never collected, a script that never returns is ended, and a script
// that outgrows its heap ends with an ordinary script error.
#include "support/EngineTree.h"
#include "support/Scratch.h"

#include <future>
#include <gtest/gtest.h>

using namespace talvex::test;

namespace {

// Writes slot.sav through a dropped file object and hold.sav through one
// still referenced, then does `rest`.
std::map<std::string, std::string> SavingGame(const std::string& rest) {
    return {{"game.inf", "script=main.js\n"},
            {"scripts/main.js", "var hold;\n"
                                "function game() {\n"
                                "  var dropped = OpenFile('slot.sav');\n"
                                "  dropped.write('gold', 7); dropped = null;\n"
                                "  hold = OpenFile('hold.sav'); hold.write('name', 'Ann');\n"
                                "  OpenFile('unwritten.sav').read('x', 0);\n" +
                                    rest + "\n}\n"}};
}

void ExpectSaved(const EngineTree& tree, const std::string& what) {
    EXPECT_NE(tree.ReadFile("games/saver/save/slot.sav").find("gold=7\n"), std::string::npos)
        << what;
    EXPECT_NE(tree.ReadFile("games/saver/save/hold.sav").find("name=Ann\n"), std::string::npos)
        << what;
    EXPECT_FALSE(tree.Exists("games/saver/save/unwritten.sav")) << what;
}

TEST(EndOfProcess, ClosingTheWindowWritesTheSavesFirst) {
    EngineTree tree(TestName());
    tree.WriteGame("saver", SavingGame("while (true) GetKey();"));
    tree.WriteFile("keys.txt", "300 press A\n500 close\n");
    EngineRun run = tree.Run("-game saver");
    EXPECT_EQ(run.status, 0) << run.errors;
    ExpectSaved(tree, "closed while waiting for a key");
}

TEST(EndOfProcess, SignalsEndRunawayAndWaitingScriptsWithTheirSaves) {
    struct Case {
        const char* what;
        const char* signal;
        std::string rest;
    };
    const std::vector<Case> cases = {
        {"endless loop, TERM", "TERM", "for (;;) {}"},
        {"endless loop, HUP", "HUP", "var n = 0; while (true) n = (n + 1) % 7;"},
        {"waiting for keys, TERM", "TERM", "while (true) GetKey();"},
    };
    // Every tree is made before any run starts: a run forked while the
    // engine is being copied would inherit the copy's open file and fail to
    // start it ("Text file busy").
    std::vector<std::unique_ptr<EngineTree>> trees;
    for (const Case& c : cases) {
        trees.push_back(
            std::make_unique<EngineTree>(TestName() + "-" + std::to_string(trees.size())));
        trees.back()->WriteGame("saver", SavingGame(c.rest));
        trees.back()->WriteFile("keys.txt", "");
    }
    std::vector<std::future<EngineRun>> runs;
    for (size_t i = 0; i < cases.size(); ++i) {
        EngineTree* tree = trees[i].get();
        std::string signal = cases[i].signal;
        runs.push_back(std::async(std::launch::async, [tree, signal] {
            return tree->RunUntilSignal("-game saver", signal, 3);
        }));
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        EngineRun run = runs[i].get();
        // Still running five seconds after the signal: killed, and no status.
        EXPECT_EQ(run.status, 0) << cases[i].what << "\n" << run.errors;
        ExpectSaved(*trees[i], cases[i].what);
    }
}

TEST(EndOfProcess, AScriptThatOutgrowsItsHeapEndsWithAScriptError) {
    EngineTree tree(TestName());
    tree.WriteFile("engine.ini", "[Video]\nDriver=headless.so\nDefaultWidth=320\n"
                                 "DefaultHeight=240\n[Script]\nHeapLimit=64\n");
    tree.WriteGame("grower", {{"game.inf", "script=main.js\n"},
                              {"scripts/main.js", "function game() {\n"
                                                  "  var a = [];\n"
                                                  "  for (;;) a.push([1, 2, 3, 4, 5, 6, 7, 8]);\n"
                                                  "}\n"}});
    EngineRun run = tree.Run("-game grower");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("Script error in"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("out of memory"), std::string::npos) << run.errors;
}

} // namespace
