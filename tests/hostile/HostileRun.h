#pragma once
// Runs the real engine on one game in a scratch run tree of its own (the
// engine, the headless driver, the system files, the virtual clock and
// Enter pressed now and then), and reports how it ended: exit status,
// standard error, peak resident memory, whether it had to be killed, and
// which trap files outside the game it opened.
#include "support/EngineProcess.h"
#include "support/Scratch.h"

#include <map>
#include <string>
#include <vector>

struct HostileResult : EngineRun {
    std::vector<std::string> trapsOpened;
};

class HostileTree {
public:
    // Fresh tree ScratchRoot()/<name>; the game goes to games/game. Trap
    // files named outside.dat are put in the tree root, in games/ and in a
    // folder beside the tree (reached by absolute path): an engine that
    // opens any of them let a name climb out of the game.
    explicit HostileTree(const std::string& name);

    void WriteGameFile(const std::string& path, const std::string& bytes);
    void WriteTreeFile(const std::string& path, const std::string& bytes);
    bool Exists(const std::string& path) const;
    // Every regular file below the tree, relative to it.
    std::vector<std::string> Files() const;

    const std::string& Root() const { return root_; }
    // The trap reached by absolute path.
    std::string AbsoluteTrap() const { return outside_ + "/outside.dat"; }

    // Runs `./engine -game game`, killing it after `limitSeconds`.
    HostileResult Run(int limitSeconds = 120) const;

private:
    std::string root_;
    std::string outside_;
};

// The game.inf and main script of a game whose `game` function is `body`.
void WriteScriptGame(HostileTree& tree, const std::string& body);
