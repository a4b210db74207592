// How the engine ends when the player closes the window or the system asks
// it to stop: save files a script wrote are on disk even when their objects
// were never collected, a script that never returns is ended, and a script
// that outgrows its heap ends with an ordinary script error.
#include "support/EngineTree.h"
#include "support/Scratch.h"

#include <future>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace talvex::test;

namespace {

// tests/games/saver: every script of it writes slot.sav through a dropped
// file object and hold.sav through one still referenced (saves.js), then
// ends its own way; game.inf chooses `script`.
void WriteSaver(EngineTree& tree, const std::string& script) {
    tree.CopyTestGame("saver");
    tree.WriteFile("games/saver/game.inf", "script=" + script + "\n");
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
    WriteSaver(tree, "wait-for-keys.js");
    tree.WriteFile("keys.txt", "300 press A\n500 close\n");
    EngineRun run = tree.Run("-game saver");
    EXPECT_EQ(run.status, 0) << run.errors;
    ExpectSaved(tree, "closed while waiting for a key");
}

TEST(EndOfProcess, SignalsEndRunawayAndWaitingScriptsWithTheirSaves) {
    struct Case {
        const char* what;
        const char* signal;
        std::string script;
    };
    const std::vector<Case> cases = {
        {"endless loop, TERM", "TERM", "endless-loop.js"},
        {"endless loop, HUP", "HUP", "endless-arithmetic.js"},
        {"waiting for keys, TERM", "TERM", "wait-for-keys.js"},
    };
    // Every tree is made before any run starts: a run forked while the
    // engine is being copied would inherit the copy's open file and fail to
    // start it ("Text file busy").
    std::vector<std::unique_ptr<EngineTree>> trees;
    for (const Case& c : cases) {
        trees.push_back(
            std::make_unique<EngineTree>(TestName() + "-" + std::to_string(trees.size())));
        WriteSaver(*trees.back(), c.script);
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

TEST(EndOfProcess, APlayedCloseEndsARunawayScript) {
    // The played close is due while the script never calls a native; on
    // the real clock, as a virtual one stands still in such a loop.
    EngineTree tree(TestName());
    WriteSaver(tree, "endless-loop.js");
    tree.WriteFile("keys.txt", "300 close\n");
    EngineLaunch launch = tree.Launch("-game saver", "TALVEX_CLOCK=real");
    launch.limitSeconds = 10;
    EngineRun run = RunEngine(launch);
    EXPECT_FALSE(run.hung) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    ExpectSaved(tree, "closed by the playback during an endless loop");
}

TEST(EndOfProcess, AKeyHeldAsTheGameEndsStillLetsTheWindowClose) {
    // The end waits until no key is pressed; a key that stays down (its
    // key-up lost) keeps it waiting, and a close still ends it at once.
    EngineTree tree(TestName());
    WriteSaver(tree, "bye.js");
    tree.WriteFile("keys.txt", "100 down A\n2000 close\n");
    EngineRun run = tree.Run("-game saver");
    EXPECT_FALSE(run.hung) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("bye"), std::string::npos) << run.errors;
    ExpectSaved(tree, "closed while a key was held at the end");
}

// Counts the listings of a folder (each shows as an access of the folder
// itself) after the first file was renamed into it.
class FolderListings {
public:
    explicit FolderListings(const std::string& folder)
        : watcher_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(watcher_, folder.c_str(), IN_ACCESS | IN_MOVED_TO);
    }
    ~FolderListings() { close(watcher_); }
    // Reads what happened so far; false when the kernel's queue overflowed.
    bool Read(int& listingsAfterFirstSave, int& saves) {
        listingsAfterFirstSave = 0;
        saves = 0;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t got; (got = read(watcher_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                if (event->mask & IN_Q_OVERFLOW)
                    return false;
                if (event->mask & IN_MOVED_TO)
                    ++saves;
                else if ((event->mask & IN_ACCESS) && event->len == 0 && saves > 0)
                    ++listingsAfterFirstSave;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return true;
    }

private:
    int watcher_;
};

TEST(EndOfProcess, ManySavesAtTheEndListTheirFolderOnce) {
    // The folder was listed again for every save (twice), which made the end
    // take the square of the number of saves.
    // tests/games/many-saves writes 300 (and has one from before).
    const int count = 300;
    struct Case {
        const char* what;
        const char* script;
        const char* keys;
    };
    for (const Case& c : {Case{"the game returns", "returns.js", ""},
                          Case{"the window is closed", "waits.js", "300 close\n"}}) {
        EngineTree tree(TestName());
        tree.CopyTestGame("many-saves", "games/saver");
        tree.WriteFile("games/saver/game.inf", std::string("script=") + c.script + "\n");
        tree.WriteFile("keys.txt", c.keys);
        FolderListings listings(tree.Path("games/saver/save"));
        EngineRun run = tree.Run("-game saver");
        EXPECT_EQ(run.status, 0) << c.what << "\n" << run.errors;
        int afterFirst = 0;
        int saves = 0;
        ASSERT_TRUE(listings.Read(afterFirst, saves)) << c.what;
        EXPECT_EQ(saves, count) << c.what;
        EXPECT_EQ(afterFirst, 0) << c.what;
        EXPECT_NE(tree.ReadFile("games/saver/save/s299.sav").find("n=299\n"), std::string::npos)
            << c.what;
    }
}

TEST(EndOfProcess, AScriptThatOutgrowsItsHeapEndsWithAScriptError) {
    EngineTree tree(TestName());
    tree.WriteFile("engine.ini", "[Video]\nDriver=headless.so\nDefaultWidth=320\n"
                                 "DefaultHeight=240\n[Script]\nHeapLimit=64\n");
    tree.CopyTestGame("grower");
    EngineRun run = tree.Run("-game grower");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("Script error in"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("out of memory"), std::string::npos) << run.errors;
}

} // namespace
