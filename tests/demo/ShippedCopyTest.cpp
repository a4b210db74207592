// A test's run tree takes the build's games and system files as the build
// made them: what a player left in the build's run tree by playing there
// (a game's saves, the list of the source tree's own games) stays out.
#include "support/EngineTree.h"
#include "support/FileContents.h"
#include "support/Scratch.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace talvex::test;

TEST(ShippedCopy, LeavesThePlayersSavesAndGameFoldersBehind) {
    namespace fs = std::filesystem;
    // A run tree someone has played in.
    const fs::path played = fs::path(ScratchRoot()) / "played";
    RemoveScratch(played.string());
    WriteText(played / "system/system.ini", "Font=system.rfn\n");
    WriteText(played / "system/game-folders.txt", "/home/player/games\n");
    WriteText(played / "games/demo/game.inf", "name=Demo\n");
    WriteText(played / "games/demo/scripts/main.js", "function game() {}\n");
    WriteText(played / "games/demo/save/demo.sav", "map=town.rmp\n");
    WriteText(played / "games/demo/maps/save/kept.txt", "not a save folder\n");

    EngineTree tree("copied", TreeLayout().ShippedFrom(played.string()).ShippedGames({"demo"}));
    EXPECT_EQ(tree.ReadFile("system/system.ini"), "Font=system.rfn\n");
    EXPECT_EQ(tree.ReadFile("games/demo/scripts/main.js"), "function game() {}\n");
    EXPECT_EQ(tree.ReadFile("games/demo/maps/save/kept.txt"), "not a save folder\n");
    EXPECT_FALSE(tree.Exists("games/demo/save"));
    EXPECT_FALSE(tree.Exists("system/game-folders.txt"));
}
