#pragma once
// Runs the real engine on one hostile game in a run tree of its own (the
// engine, the headless driver, the system files, the virtual clock and
// Enter pressed now and then), and reports how it ended: exit status,
// standard error, peak resident memory, whether it had to be killed, and
// which trap files outside the game it opened.
#include "support/EngineTree.h"

#include <memory>
#include <string>
#include <vector>

namespace talvex::test {

struct HostileResult : EngineRun {
    std::vector<std::string> trapsOpened;
};

// A fresh tree named `name`; the game goes to games/game. Trap files named
// outside.dat are put in the tree root, in games/ and in the folder beside
// the tree (reached by absolute path): an engine that opens any of them let
// a name climb out of the game.
std::unique_ptr<EngineTree> MakeHostileTree(const std::string& name);
// The trap reached by absolute path.
std::string AbsoluteTrap(const EngineTree& tree);

// Runs `./engine -game game`, killing it after `limitSeconds`.
HostileResult RunWatchingTraps(const EngineTree& tree, int limitSeconds = 120);

} // namespace talvex::test
