#pragma once
// The scratch run tree of the real engine program, the one every end-to-end
// test makes: the build's engine (a hard link), system/ (a copy of the
// build's, or only its video drivers for tests that write their own system
// files), engine.ini, games written by the test or copied from the build's
// run tree, and optionally files outside it. Runs have no display, the dummy
// audio driver, the virtual clock and, by default, Enter pressed now and
// then so that exit messages are dismissed.
#include "common/Surface.h"
#include "support/EngineProcess.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace talvex::test {

// What a tree holds besides the engine; the default suits a game test.
class TreeLayout {
public:
    // Engine and drivers only: no system files, no engine.ini, no keys.
    static TreeLayout Bare() { return TreeLayout().DriversOnly().EngineIni("").NoKeys(); }

    // system/ holds only links to the build's video drivers (headless.so,
    // software.so); the test writes the rest (see EngineTree::WriteSystem).
    TreeLayout& DriversOnly() {
        systemFiles = false;
        return *this;
    }
    // engine.ini as written when the tree is made; "" for none.
    TreeLayout& EngineIni(const std::string& text) {
        engineIni = text;
        return *this;
    }
    // keys.txt presses Enter every 100 ms until `milliseconds`, and every
    // run plays it (TALVEX_INPUT=keys.txt).
    TreeLayout& PressEnterUntil(int milliseconds) {
        pressEnterUntil = milliseconds;
        return *this;
    }
    TreeLayout& NoKeys() { return PressEnterUntil(0); }
    // Games of the build's run tree copied into games/.
    TreeLayout& ShippedGames(const std::vector<std::string>& names) {
        shippedGames = names;
        return *this;
    }

    // The run tree that system/ and the shipped games come from: the
    // build's. A game's save/ and system/game-folders.txt are never copied:
    // they are the player's.
    TreeLayout& ShippedFrom(const std::string& runTree) {
        shippedFrom = runTree;
        return *this;
    }

    bool systemFiles = true;
    std::string engineIni = "[Video]\nDriver=headless.so\nDefaultWidth=320\nDefaultHeight=240\n";
    int pressEnterUntil = 20000;
    std::vector<std::string> shippedGames;
    std::string shippedFrom = TALVEX_DIST_DIR;
};

class EngineTree {
public:
    // A fresh tree RootFor(name), and no folder beside it.
    explicit EngineTree(const std::string& name, const TreeLayout& layout = TreeLayout());
    // Where the tree named `name` is (or will be).
    static std::string RootFor(const std::string& name);

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    // Relative to the tree; missing folders are made.
    void WriteFile(const std::string& path, const std::string& bytes, bool executable = false);
    void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
    // games/<directory>/<path> for every file; game.inf among them.
    void WriteGame(const std::string& directory, const std::map<std::string, std::string>& files);
    // A test game of the source tree (tests/games/<game>/: its game.inf,
    // scripts and fixtures) copied to `path` of the tree, by default
    // games/<game>. Files the test writes there afterwards replace the copy's.
    void CopyTestGame(const std::string& game, const std::string& path = "");
    // engine.ini choosing `driver`, with more lines for [Video].
    void WriteEngineIni(const std::string& driver, const std::string& extraVideo = "");
    // Generated system resources: system/system.ini and the files it names.
    void WriteSystem(const std::string& systemIni,
                     const std::map<std::string, std::vector<uint8_t>>& files);

    // A folder beside the tree (RootFor(name) + "-outside"), for
    // files a game must not reach; made by the first file written there.
    std::string Outside() const { return root_ + "-outside"; }
    void WriteOutside(const std::string& path, const std::string& bytes);

    std::string ReadFile(const std::string& path) const; // "<none>" if missing
    bool Exists(const std::string& path) const;
    // Every regular file in the tree, relative to it, and outside it, as
    // "<outside>/<name>"; sorted.
    std::vector<std::string> Files() const;
    // Width and height of a PNG file in the tree; false if it is none.
    bool PngSize(const std::string& path, int& width, int& height) const;
    // The captured frames (frame-*.png) in `folder` of the tree, sorted,
    // relative to the tree; and one of them read.
    std::vector<std::string> FrameFiles(const std::string& folder) const;
    bool ReadFrame(const std::string& path, Surface& frame) const;

    // A run of this tree's engine from its root, with `arguments` (already
    // quoted for the shell) and extra environment assignments ("NAME=value
    // ..."): output and errors go to stdout.txt and stderr.txt, the keys
    // are played if the layout has them. Change what a test needs (time
    // limit, directory, input) before RunEngine.
    EngineLaunch Launch(const std::string& arguments = "",
                        const std::string& environment = "") const;
    EngineRun Run(const std::string& arguments = "", const std::string& environment = "") const;
    // The same, sending `signal` (TERM, HUP...) after `seconds`; the engine
    // is killed when it has not ended a while later.
    EngineRun RunUntilSignal(const std::string& arguments, const std::string& signal,
                             int seconds) const;

private:
    std::string root_;
    bool keys_ = false;
};

// Runs `command` with the shell; fails the test when it does not succeed.
void Shell(const std::string& command);

} // namespace talvex::test
