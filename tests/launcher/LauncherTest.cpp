// The game listing, and the launcher run through the real engine: intro,
// selection menu, the chosen games, and the system-resource failures.
#include "LauncherTree.h"
#include "common/Spriteset.h"
#include "common/Surface.h"
#include "shell/Directories.h"
#include "shell/GameSelection.h"
#include "support/FlicTestFiles.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::shell;
using namespace talvex::test;

using namespace runtree;

namespace {

// Folds each entry into "directory:name", so a single vector comparison checks the folders, the
// names and their order together.
std::vector<std::string> Names(const std::vector<GameEntry>& games) {
    std::vector<std::string> names;
    for (const GameEntry& game : games)
        names.push_back(game.directory + ":" + game.name);
    return names;
}

// tests/games/counting counts its runs in save/runs and then ends.
const char* const CountingGame = "counting";

// Text without "count=" gives 0, so a game that never ran compares as zero runs. The 6 steps over
// "count=", and atoi stops at the first character that is not a digit: "count=2" gives 2.
int RunCount(const EngineTree& tree, const std::string& game) {
    std::string text = ReadText(GameFolder(tree, game) / "save" / "runs");
    auto at = text.find("count=");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 6);
}

} // namespace

TEST(GameListing, SortedByNameWithoutHiddenOrInfolessFolders) {
    fs::path games = fs::path(ScratchRoot()) / "listing" / "games";
    // Folders left by an earlier run would be listed along with the ones written below.
    fs::remove_all(games);
    WriteText(games / "second" / "game.inf", "name=beta\n");
    WriteText(games / "first" / "game.inf", "script=main.js\nname=Alpha\n");
    WriteText(games / "third" / "game.inf", "name=gamma ray\n");
    // If listed, Aardvark would sort before Alpha. The entries after it must drop out as well: a
    // folder with a name but no game.inf, a game.inf with no name line, one with an empty name,
    // and an .inf file lying outside any folder.
    WriteText(games / ".hidden" / "game.inf", "name=Aardvark\n");
    WriteText(games / "noinfo" / "readme.txt", "name=Nope\n");
    WriteText(games / "unnamed" / "game.inf", "script=main.js\n");
    WriteText(games / "emptyname" / "game.inf", "name=\n");
    WriteText(games / "loose.inf", "name=Loose\n");

    // ListGames takes no path and works on the folder entered here, so a failed entry has to stop
    // the test. LeaveDirectory comes before the checks, so they run with the folder already left.
    ASSERT_TRUE(EnterDirectory(games.string()));
    std::vector<GameEntry> listed = ListGames();
    LeaveDirectory();
    EXPECT_EQ((std::vector<std::string>{"first:Alpha", "second:beta", "third:gamma ray"}),
              Names(listed));

    // Plain byte order would put "Gamma" before "beta", because capitals sort before small
    // letters. The folder letters run against the names, so sorting by folder would fail too.
    std::vector<GameEntry> sorted = {{"a", "zeta"}, {"b", "Alpha"}, {"c", "beta"}, {"d", "Gamma"}};
    SortGames(sorted);
    EXPECT_EQ((std::vector<std::string>{"b:Alpha", "c:beta", "d:Gamma", "a:zeta"}), Names(sorted));
}

// The key times leave a gap after each Enter for the game to end and the menu to return. The last
// Down is needed because a returning menu is expected to start at its top entry again.
TEST(LauncherRun, ChosenGamesRunAndTheMenuComesBack) {
    EngineTree tree = LauncherTree("two-games");
    AddGame(tree, "first", "Zebra Quest", CountingGame);
    AddGame(tree, "second", "apple tale", CountingGame);
    // The menu lists "apple tale" before "Zebra Quest". Intro key; Down and
    // Enter (Zebra Quest); Enter (apple tale); Down and Enter (Zebra Quest);
    // Escape ends the program.
    EngineRun run = Play(tree, "1000 press SPACE\n"
                               "3000 press DOWN\n3100 press ENTER\n"
                               "6000 press ENTER\n"
                               "9000 press DOWN\n9100 press ENTER\n"
                               "12000 press ESCAPE\n");
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(2, RunCount(tree, "first"));
    EXPECT_EQ(1, RunCount(tree, "second"));
}

// Escape is a normal way out, hence status 0, and the count of 0 shows that it did not start the
// highlighted game.
TEST(LauncherRun, CancellingTheFirstMenuEndsTheProgram) {
    EngineTree tree = LauncherTree("cancel");
    AddGame(tree, "only", "Only Game", CountingGame);
    EngineRun run = Play(tree, "1000 press SPACE\n3000 press ESCAPE\n");
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(0, RunCount(tree, "only"));
}

TEST(LauncherRun, NoGamesShowsTheErrorUntilAKey) {
    EngineTree tree = LauncherTree("no-games");
    EngineRun run = Play(tree, "1000 press SPACE\n3000 press SPACE\n", "", "frames");
    EXPECT_EQ(0, run.status) << run.errors;
    // The last frame shows the text in the system font's white boxes at (8, 8).
    std::vector<fs::path> frames;
    for (const auto& entry : fs::directory_iterator(fs::path(tree.Root()) / "frames"))
        frames.push_back(entry.path());
    // back() on an empty vector is undefined, so the test must stop here if nothing was captured.
    ASSERT_FALSE(frames.empty());
    // directory_iterator promises no order. Sorting puts the last frame at the back as long as the
    // file names sort in capture order.
    std::sort(frames.begin(), frames.end());
    Surface last;
    FilePtr file(std::fopen(frames.back().c_str(), "rb"));
    ASSERT_TRUE(file && last.Load(file.get()));
    // Glyphs are solid 6 × 8 boxes, so the first covers x 8 to 13 and y 8 to 15. (9, 9) falls
    // inside it and (4, 4) in the margin.
    EXPECT_EQ(OpaqueWhite, last.At(9, 9));
    EXPECT_EQ(OpaqueBlack, last.At(4, 4));
}

TEST(LauncherRun, SystemResourceFailuresEndTheProgram) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"intro.bmp", "Error: Could not load intro image"},
        {"intro.wav", "Error: Could not load intro sound"},
        {"system.rfn", "Error: Could not load system font"},
        {"system.rws", "Error: Could not load system window style"},
        {"arrow.bmp", "Error: Could not load system arrow"},
        {"up.bmp", "Error: Could not load system up arrow"},
        {"down.bmp", "Error: Could not load system down arrow"},
    };
    for (const Case& c : cases) {
        // Building the tree again on each pass writes back the file removed by the pass before;
        // otherwise a later case could stop at an earlier case's message.
        EngineTree tree = LauncherTree("missing");
        AddGame(tree, "only", "Only Game", CountingGame);
        fs::remove(fs::path(tree.Root()) / "system" / c.file);
        // The keys would start the game if the launcher carried on despite the missing file, which
        // gives the run count of 0 below its meaning.
        EngineRun run = Play(tree, "1000 press SPACE\n3000 press ENTER\n");
        EXPECT_EQ(1, run.status) << c.file;
        EXPECT_NE(std::string::npos, run.errors.find(c.message)) << c.file << ": " << run.errors;
        EXPECT_EQ(0, RunCount(tree, "only")) << c.file;
    }
}

TEST(LauncherRun, GameScriptUsesAnimationMenuSpritesetAndFileObjects) {
    EngineTree tree = LauncherTree("objects-game");
    AddGame(tree, "demo", "Demo", "objects-demo");

    // Two 4 × 2 frames of palette red and green, then the ring frame.
    using namespace flictest;
    Bytes palette;
    // The colour chunk holds one packet: skip 0 entries, set 2, then their RGB bytes. Index 0
    // becomes red and index 1 green, and the 8 bytes in each FliCopy are the indexes of the 4 × 2
    // pixels.
    Put16(palette, 1);
    palette.insert(palette.end(), {0, 2, 255, 0, 0, 0, 255, 0});
    Header header;
    header.width = 4;
    header.height = 2;
    header.speed = 50;
    flictest::Bytes file =
        File(header, {Frame({{Color256, palette}, {FliCopy, Bytes(8, 0)}}),
                      Frame({{FliCopy, Bytes(8, 1)}}), Frame({{FliCopy, Bytes(8, 0)}})});
    WriteBytes(GameFolder(tree, "demo") / "anim" / "dots.flc", file);
    Spriteset hero;
    hero.SetFrameSize(2, 2);
    hero.Directions().resize(2);
    // The uneven frame counts, three and one, are what the script must report as "frames=3,1", so
    // swapped or merged directions would show.
    hero.Directions()[0].assign(3, SpritesetFrame(2, 2, 4));
    hero.Directions()[1].assign(1, SpritesetFrame(2, 2, 4));
    fs::create_directories(GameFolder(tree, "demo") / "spritesets");
    ASSERT_TRUE(hero.Save((GameFolder(tree, "demo") / "spritesets" / "hero.rss").string()));

    // With -game there is no intro or launcher menu, so these keys all go to the game's own
    // script.
    EngineRun run = Play(tree,
                         "1000 press SPACE\n2000 press DOWN\n2100 press DOWN\n"
                         "2200 press ENTER\n",
                         "-game demo");
    EXPECT_EQ(0, run.status) << run.errors;
    std::string saved = ReadText(GameFolder(tree, "demo") / "save" / "result");
    EXPECT_NE(std::string::npos, saved.find("chosen=2")) << saved;
    EXPECT_NE(std::string::npos, saved.find("animated=1")) << saved;
    EXPECT_NE(std::string::npos, saved.find("frames=3,1")) << saved;
}

// All three runs share one tree, so the counts add up: the direct run gives second its 1, and the
// two menu runs give first its 2.
TEST(LauncherRun, OnlyTheGameOptionSkipsTheIntroAndMenu) {
    EngineTree tree = LauncherTree("game-option");
    AddGame(tree, "first", "First", CountingGame);
    AddGame(tree, "second", "Second", CountingGame);
    // With the option the game runs at once and the program ends after it.
    EngineRun direct = Play(tree, "", "-game second");
    EXPECT_EQ(0, direct.status) << direct.errors;
    EXPECT_EQ(1, RunCount(tree, "second"));
    // In capitals, or last, it is not the option: intro and menu, where
    // Enter picks the first game.
    for (const char* args : {"-GAME second", "second -game"}) {
        // Escape is needed here because the menu returns after the game, unlike in the direct run,
        // which gets no keys at all.
        EngineRun run = Play(tree, "1000 press SPACE\n3000 press ENTER\n6000 press ESCAPE\n", args);
        EXPECT_EQ(0, run.status) << args << run.errors;
    }
    EXPECT_EQ(2, RunCount(tree, "first"));
    EXPECT_EQ(1, RunCount(tree, "second"));
}
