#pragma once
// Runs the real engine program on games written by a test: a scratch run
// tree with the engine, the headless video driver and the system files,
// the virtual clock, and key presses played from a file so that exit
// messages are dismissed.
#include "support/EngineProcess.h"

#include <map>
#include <string>

class EngineTree {
public:
    // A fresh tree under the test scratch folder, named after the test.
    explicit EngineTree(const std::string& name);

    // games/<directory>/<path> for every file; game.inf among them.
    void WriteGame(const std::string& directory, const std::map<std::string, std::string>& files);
    void WriteFile(const std::string& path, const std::string& bytes); // relative to the tree
    std::string ReadFile(const std::string& path) const;               // "<none>" if missing
    bool Exists(const std::string& path) const;

    // Runs ./engine with `arguments` (already quoted for the shell) and
    // extra environment assignments ("NAME=value ...").
    EngineRun Run(const std::string& arguments, const std::string& environment = "");
    // The same, sending `signal` (TERM, HUP...) after `seconds`; the engine
    // is killed (status 137) when it has not ended one second later.
    EngineRun RunUntilSignal(const std::string& arguments, const std::string& signal, int seconds);
    // Width and height of a PNG file in the tree; false if it is none.
    bool PngSize(const std::string& path, int& width, int& height) const;

    const std::string& Root() const { return root_; }

private:
    std::string root_;
};
