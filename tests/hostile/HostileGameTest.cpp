// Hostile games through the real engine: names that climb out of the game,
// headers and sizes that promise gigabytes, out-of-range arguments, runaway
// recursion and Link cycles, objects made by the thousand and a huge menu.
// Every game must end with a message or carry on; none may crash, hang,
// touch a file outside the game or write outside save/.
#include "HostileFixtures.h"
#include "HostileRun.h"
#include "support/Scratch.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace talvex::test;

namespace {

// Builds small JavaScript games as strings, runs the real engine on them and checks how each run
// ended. Each test fills a list of games; RunGames gives each one its own tree, runs the trees in
// batches and returns the outcomes; ExpectSurvived then judges them. Games, trees and outcomes are
// matched by position alone. That position is also part of the tree's name, so a test can work out
// a trap's absolute path before the tree exists, provided the game is then added at exactly that
// position. File lists taken around the run show what the engine left behind.
struct Game {
    std::string what;
    std::string body;                         // the `game` function's body
    std::map<std::string, std::string> files; // more game files
    std::string expected;                     // in standard error
    std::string extraScript;                  // after `game`, same file
};

// One run's result with the tree's file list from before and after it. UnexpectedNewFiles looks
// names up in filesBefore by binary search, so that list has to be in sorted order.
struct Outcome {
    HostileResult result;
    std::vector<std::string> filesBefore;
    std::vector<std::string> filesAfter;
};

// Puts one game on disk: its game.inf, a main.js made from body and extraScript, then its further
// files. The extra script shares main.js with game(), so functions and variables declared there
// are visible to the body and can be named in calls such as AddFrameHook(1, 'Hook').
std::unique_ptr<EngineTree> MakeTree(const std::string& name, const Game& game) {
    auto tree = MakeHostileTree(name);
    tree->WriteGame("game", {{"game.inf", "name=Hostile\nscript=main.js\n"},
                             {"scripts/main.js",
                              "function game() {\n" + game.body + "\n}\n" + game.extraScript}});
    for (const auto& [path, bytes] : game.files)
        tree->WriteFile("games/game/" + path, bytes);
    // Every kind folder exists, with a subfolder: "a/../b" is only resolved
    // by the system when "a" exists, and a climbing name must be refused by
    // the engine, not by luck.
    for (const char* kind : {"images", "fonts", "windowstyles", "spritesets", "maps", "scripts",
                             "sounds", "music", "anim", "save"})
        tree->WriteFile("games/game/" + std::string(kind) + "/sub/none.txt", "");
    return tree;
}

// Takes the two file lists directly around the run, so anything written while the tree was being
// prepared, links included, counts as there before. It runs on a worker thread and only reads the
// tree.
Outcome RunTree(const EngineTree& tree) {
    Outcome outcome;
    outcome.filesBefore = tree.Files();
    outcome.result = RunWatchingTraps(tree);
    outcome.filesAfter = tree.Files();
    return outcome;
}

// Writes every tree first (no file is being written while a run starts),
// then runs the games four at a time. `keys`, when given, replaces the
// played keys (Enter now and then); `prepare` may add to each tree.
std::vector<Outcome> RunGames(const std::vector<Game>& games, const std::string& keys = "",
                              const std::function<void(EngineTree&)>& prepare = nullptr) {
    // The worker threads hold references to the trees. Keeping the trees behind pointers, in a
    // vector filled before the first run starts, means those references stay valid until the last
    // batch is done.
    std::vector<std::unique_ptr<EngineTree>> trees;
    for (size_t i = 0; i < games.size(); ++i) {
        // The name is the test's name, a dash and the game's index. AbsoluteTrap(index) builds the
        // same name to predict the path, so the two have to change together.
        trees.push_back(MakeTree(TestName() + "-" + std::to_string(i), games[i]));
        if (!keys.empty())
            trees.back()->WriteFile("keys.txt", keys);
        // Runs after the game's own files are written, so it can remove or replace them and can
        // rely on the kind folders being there to hold its links.
        if (prepare)
            prepare(*trees.back());
    }
    std::vector<Outcome> outcomes(games.size());
    // Steps through the games in batches: ten games run as 0 to 3, 4 to 7 and 8 to 9. A batch
    // starts only when the one before it has finished.
    for (size_t first = 0; first < games.size(); first += 4) {
        std::vector<std::future<Outcome>> running;
        for (size_t i = first; i < std::min(games.size(), first + 4); ++i)
            running.push_back(std::async(std::launch::async, RunTree, std::cref(*trees[i])));
        // Collecting in start order waits for the slowest run of the batch, and first + i leads
        // back to the game's own index: in the second batch, i = 2 is game 6.
        for (size_t i = 0; i < running.size(); ++i)
            outcomes[first + i] = running[i].get();
    }
    return outcomes;
}

// Files that appeared during the run; the engine's own output and save/
// of the game are allowed.
std::vector<std::string> UnexpectedNewFiles(const Outcome& outcome) {
    // The comparison is by name, and the result keeps the order of filesAfter.
    std::vector<std::string> added;
    for (const std::string& file : outcome.filesAfter) {
        if (std::binary_search(outcome.filesBefore.begin(), outcome.filesBefore.end(), file))
            continue;
        // Searching backwards from position 0 can match only at the start, so this last test asks
        // whether the path begins with the game's save folder.
        if (file == "stdout.txt" || file == "stderr.txt" || file.rfind("games/game/save/", 0) == 0)
            continue;
        added.push_back(file);
    }
    return added;
}

// Puts a space after every item, the last one included. The control check in the first test
// compares against text with that closing space.
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += item + " ";
    return text;
}

// Checks that every run ended well and said what its game expected.
void ExpectSurvived(const std::vector<Game>& games, const std::vector<Outcome>& outcomes) {
    // Expects one outcome per game in the same order. The checks are EXPECT and not ASSERT, so one
    // bad game does not hide the results of those after it.
    for (size_t i = 0; i < games.size(); ++i) {
        const HostileResult& r = outcomes[i].result;
        const std::string& what = games[i].what;
        EXPECT_FALSE(r.hung) << what;
        EXPECT_EQ(r.signal, 0) << what << "\n" << r.errors;
        EXPECT_EQ(r.status, 0) << what << "\n" << r.errors;
        // Sanitizer reports are looked for in the text because the exit status may not show them:
        // the undefined behaviour sanitizer by default prints its "runtime error:" line and lets
        // the program go on.
        for (const char* report : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
            EXPECT_EQ(r.errors.find(report), std::string::npos) << what << "\n" << r.errors;
        EXPECT_TRUE(r.trapsOpened.empty()) << what << " opened " << Join(r.trapsOpened);
        EXPECT_TRUE(UnexpectedNewFiles(outcomes[i]).empty())
            << what << " wrote " << Join(UnexpectedNewFiles(outcomes[i]));
        // A search for an empty text succeeds at position 0, so a game with nothing in `expected`
        // passes here whatever it printed; the checks above still hold for it.
        EXPECT_NE(r.errors.find(games[i].expected), std::string::npos)
            << what << "\nstandard error:\n"
            << r.errors;
    }
}

// Makes a JavaScript string literal. Backslashes and single quotes get a backslash in front, so
// the script sees the name exactly as given; without this, a name climbing with backslashes would
// lose them when the script is parsed. Line breaks are not escaped, so a name must not hold one.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out + "'";
}

// Names that, after the kind folder in front ("images/" ...), reach a trap
// file in games/, in the tree root, or by absolute path.
std::vector<std::string> ClimbingNames(const std::string& absoluteTrap) {
    // From games/game/images/, two steps up lead to games/ and three to the tree root. The longer
    // forms come to the root as well: in "sub/../../../../outside.dat" the first ".." only leaves
    // sub and the other three climb. The last entry swaps the leading slash of the absolute path
    // for a backslash, so the argument must not be empty.
    return {"../../outside.dat",
            "../../../outside.dat",
            "../../../OUTSIDE.DAT",
            "..\\..\\..\\outside.dat",
            "..\\../..\\outside.dat",
            "sub/../../../../outside.dat",
            "../../game/../../outside.dat",
            "./../.././../outside.dat",
            absoluteTrap,
            "/" + absoluteTrap,
            "\\" + absoluteTrap.substr(1)};
}

// Writes the names as a JavaScript array. The comma after the last name adds no element, so
// names.length in the script equals the number of names given.
std::string NameList(const std::vector<std::string>& names) {
    std::string list = "[";
    for (const std::string& name : names)
        list += Quoted(name) + ",";
    return list + "]";
}

struct FileNative {
    std::string name;
    std::string call;         // with NAME for the file name
    bool stopsScript = false; // a missing file ends the script: one run per name
};

// Each call has NAME where the file name goes; it becomes names[i] in the looped scripts and a
// quoted literal in the single runs. The OpenFile entry reads and writes as well as opening, so
// the name is tried through all three steps.
const std::vector<FileNative> FileNatives = {
    {"LoadImage", "LoadImage(NAME)"},
    {"LoadSurface", "LoadSurface(NAME)"},
    {"SetFont", "SetFont(NAME)"},
    {"SetWindowStyle", "SetWindowStyle(NAME)"},
    {"ChangeMusic", "ChangeMusic(NAME)"},
    {"PlaySound", "PlaySound(NAME)"},
    {"PlaySoundAbsolute", "PlaySoundAbsolute(NAME, 100)"},
    {"OpenFile", "(function () { var f = OpenFile(NAME); f.read('k', 0); f.write('k', 1); })()"},
    {"LoadSpriteset", "LoadSpriteset(NAME)", true},
    {"PlayAnimation", "PlayAnimation(NAME)"},
    {"ChangeMap", "ChangeMap(NAME)"},
    {"AddPartyCharacter", "(ClearParty(), AddPartyCharacter(NAME), ChangeMap('ok.rmp'))"},
};

// Replaces each occurrence and goes on searching behind the inserted text, so a replacement that
// itself contains the searched text does not make the loop run on. The searched text must not be
// empty, since it would be found again at each position without end.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The trap that game `index` of RunGames reaches by absolute path.
std::string AbsoluteTrap(size_t index) {
    // Works from the name alone, with no tree made yet. The index has to be the position the game
    // will take in the list; otherwise the script would be given the trap of another run.
    return EngineTree::RootFor(TestName() + "-" + std::to_string(index)) + "-outside/outside.dat";
}

TEST(HostileGame, NamesThatClimbOutOfTheGameOpenNothing) {
    std::vector<Game> games;
    std::map<std::string, std::string> files = {{"maps/ok.rmp", MapFile()},
                                                {"spritesets/hero.rss", SpritesetFile()}};
    for (const FileNative& native : FileNatives) {
        if (native.stopsScript) {
            // The list built from "/x" serves only to count the names, since the length does not
            // depend on the path.
            for (size_t n = 0; n < ClimbingNames("/x").size(); ++n) {
                // Built anew for each name because games.size() grows with each push_back, and
                // with it the trap's path, which belongs to one run.
                std::string name = ClimbingNames(AbsoluteTrap(games.size()))[n];
                games.push_back(
                    {native.name + " " + name,
                     Replace(native.call, "NAME", Quoted(name)) + "; ExitMessage('returned');",
                     files, "", ""});
            }
            continue;
        }
        // The catch lets the loop go on to the next name after a script error. Reaching "done"
        // with the native's name shows that none of the names ended the script, which is why
        // natives that do end it are handled above.
        std::string body = "var names = " + NameList(ClimbingNames(AbsoluteTrap(games.size()))) +
                           ";\nfor (var i = 0; i < names.length; i++) {\n  try { " +
                           Replace(native.call, "NAME", "names[i]") +
                           "; } catch (e) {}\n}\nExitMessage('done " + native.name + "');";
        games.push_back({native.name, body, files, "done " + native.name, ""});
    }
    // Names stored in a map: its music, its script and its persons' spritesets.
    games.push_back({"names in a map",
                     "ChangeMap('climbing.rmp'); UpdateMap(); RenderMap(); ExitMessage('done');",
                     {{"maps/climbing.rmp", MapFile("../../../outside.dat", "../../../outside.dat",
                                                    "../../../outside.dat")}},
                     "",
                     ""});
    // Has to be read before the push_back below: at this moment games.size() is the index the new
    // game is about to get.
    std::string trap = AbsoluteTrap(games.size());
    games.push_back({"absolute names in a map",
                     "ChangeMap('climbing.rmp'); UpdateMap(); ExitMessage('done');",
                     {{"maps/climbing.rmp", MapFile(trap, trap, trap)}},
                     "",
                     ""});
    // A control: a name that stays inside the game is opened, so a trap
    // there must show up.
    size_t control = games.size();
    // Seen from images/, "../outside.dat" is games/game/outside.dat, still inside the game, though
    // it bears the name of the trap files. The file is no picture, and the script must reach its
    // end all the same.
    games.push_back({"control",
                     "LoadSurface('../outside.dat'); ExitMessage('done control');",
                     {{"outside.dat", "not a picture"}, {"images/none.txt", ""}},
                     "done control",
                     ""});
    // Link ends the script at a missing file, so every name has its own run.
    size_t names = ClimbingNames("/x").size();
    // The absolute names again depend on the index, so the list is rebuilt for each run.
    for (size_t n = 0; n < names; ++n) {
        std::string name = ClimbingNames(AbsoluteTrap(games.size()))[n];
        games.push_back(
            {"Link " + name, "Link(" + Quoted(name) + "); ExitMessage('linked');", {}, "", ""});
    }

    std::vector<Outcome> outcomes = RunGames(games);
    // A reference, so that clearing it below changes the outcome itself. ExpectSurvived demands
    // that no trap was opened, and the control is the one game where an opened one is right.
    std::vector<std::string>& seen = outcomes[control].result.trapsOpened;
    EXPECT_EQ(Join(seen), "games/game/outside.dat ") << "the trap watch does not work";
    seen.clear();
    ExpectSurvived(games, outcomes);
}

} // namespace

namespace {

// Covers sizes given by scripts and sizes given by file headers. At four bytes a pixel, 16384 x
// 16384 comes to exactly 1 GiB, and the layer of 65535 x 65535 cells to 4,294,836,225 cells.
TEST(HostileGame, HugeSizesAndHeadersThatPromiseGigabytes) {
    std::map<std::string, std::string> files = {{"images/huge.png", HugePng()},
                                                {"images/huge.bmp", HugeBmp()},
                                                {"images/huge.pcx", HugePcx()},
                                                {"maps/huge.rmp", HugeLayerMap()}};
    // The size pairs include 16385, one more than the 16384 used elsewhere in this test, and
    // values no 32-bit integer can hold. The script calls methods on whatever CreateSurface
    // returns without catching errors, so "done surfaces" appears only if each refused size still
    // gives a usable object. The picture game works the same way, while the map game must stop
    // with its message.
    std::vector<Game> games = {
        {"huge surfaces",
         "var sizes = [[100000, 100000], [16385, 1], [1, 16385], [-5, 10], [0, 0],\n"
         "  [2147483647, 2147483647], [-2147483648, 4], [1e12, 1e12], [NaN, 'x']];\n"
         "for (var i = 0; i < sizes.length; i++) {\n"
         "  var s = CreateSurface(sizes[i][0], sizes[i][1]);\n"
         "  s.setPixel(0, 0); s.line(-2147483648, 0, 2147483647, 5);\n"
         "  s.circle(0, 0, 2147483647); s.rectangle(-2147483648, -2147483648, 2147483647,\n"
         "  2147483647); s.rotate(45, true); s.resize(100000, 100000); s.clone().blit(0, 0);\n"
         "  s.createImage().blit(5, 5);\n"
         "}\n"
         "var small = CreateSurface(40, 30);\n"
         "small.resize(100000, 100000); small.resize(-1, 7); small.resize(16384, 0);\n"
         "small.line(-2147483648, -2147483648, 2147483647, 2147483647);\n"
         "small.circle(20, 15, 2147483647); small.circle(20, 15, -2147483648);\n"
         "small.rotate(1e9, true); small.rotate(-1e300, false); small.rotate(NaN, true);\n"
         "small.setPixel(2147483647, -2147483648); small.blit(-2147483648, 2147483647);\n"
         "GrabSurface(-2147483648, -2147483648, 2147483647, 2147483647);\n"
         "GrabSurface(0, 0, 100000, 100000); GrabSurface(310, 230, -50, 40);\n"
         "ExitMessage('done surfaces');",
         {},
         "done surfaces",
         ""},
        {"pictures that promise a gigabyte",
         "var names = ['huge.png', 'huge.bmp', 'huge.pcx'];\n"
         "for (var i = 0; i < names.length; i++) {\n"
         "  LoadSurface(names[i]).blit(0, 0);\n"
         "  LoadImage(names[i]);\n"
         "}\n"
         "ExitMessage('done pictures');",
         files, "done pictures", ""},
        {"a map whose layer promises 4 billion cells", "ChangeMap('huge.rmp');", files,
         "Error: Could not load map 'huge.rmp'", ""},
    };
    std::vector<Outcome> outcomes = RunGames(games);
    ExpectSurvived(games, outcomes);
}

// Feeds natives and map files with numbers outside the small fixture: a map 4 cells wide and 3
// high with two layers, and a spriteset with 8 directions. Start layer 200 and start direction 250
// are therefore both out of range.
TEST(HostileGame, OutOfRangeLayersCellsDirectionsAndFrames) {
    std::map<std::string, std::string> files = {
        {"maps/ok.rmp", MapFile("hero.rss", "", "ok.js")},
        {"maps/badstart.rmp", MapFile("hero.rss", "", "", 200, 0)},
        {"maps/baddirection.rmp", MapFile("hero.rss", "", "", 1, 250)},
        {"spritesets/hero.rss", SpritesetFile()},
        {"scripts/ok.js", "function EnterMap() {}\nfunction Touched() {\n"
                          "  SetDoodadFrame(-2147483648); SetDoodadFrame(2147483647);\n"
                          "  SetDoodadObstructive(true);\n}\nfunction Stepped() {}\n"}};
    // The values lie around the edges that matter: 3 is the last valid column but one past the
    // last row, 4 is one past the last column, and 255, 256 and 65535 border on one-byte and
    // two-byte numbers. The last two fit no 32-bit integer. This text declares `big`, so it has to
    // come before any body that uses it.
    const std::string ranges =
        "var big = [-2147483648, -1, 3, 4, 255, 256, 65535, 2147483647, 1e12, NaN];\n";
    // The first game passes all 100 pairs of the ten values to the natives, then updates and draws
    // the map 300 times, so that commands, modes and hooks accepted in the loop are also acted on.
    // Where the expected text is an error message, the game is meant to end there; where it is a
    // "done" text, no call before it may end the script.
    std::vector<Game> games = {
        {"map natives out of range",
         ranges +
             "ClearParty(); AddPartyCharacter('hero.rss'); ChangeMap('ok.rmp');\n"
             "for (var i = 0; i < big.length; i++) for (var j = 0; j < big.length; j++) {\n"
             "  var v = big[i], w = big[j];\n"
             "  GetTile(v, w, 0); GetTile(0, 0, v); SetTile(v, w, 1, 2); SetTile(1, 1, v, w);\n"
             "  SetTile(1, 1, 0, v);\n"
             "  SetLayerVisible(v, w % 2); IsLayerVisible(v);\n"
             "  QueueCommand('guard', v, w % 2); QueueCommand('nobody', v, true);\n"
             "  SetPersonMode('guard', v); SetPersonMode('nobody', v);\n"
             "  SetColorMask(Color(v, w, v, w), v);\n"
             "  AddFrameHook(v, 'Hook'); BindKey(v, 'Hook'); UnbindKey(w);\n"
             "  SetDoodadFrame(v); SetDoodadObstructive(w);\n"
             "}\n"
             "SetPersonMode('guard', MOVEMENT_RANDOM);\n"
             "for (var k = 0; k < 300; k++) { UpdateMap(); RenderMap(); }\n"
             "RemoveFrameHook('Hook'); RemoveFrameHook('none'); ClearCommandQueue('nobody');\n"
             "ExitMessage('done map natives');",
         files, "done map natives", "function Hook() {}\n"},
        {"spriteset frame out of range",
         ranges + "var s = LoadSpriteset('hero.rss');\n"
                  "for (var i = 0; i < big.length; i++) s.getNumFrames(big[i]);\n"
                  "for (var d = 0; d < 8; d++) s.drawFrame(d, 1, 2147483647, -2147483648);\n"
                  "s.drawFrame(0, 2147483647, 0, 0);",
         files, "called with invalid frame", ""},
        {"spriteset direction out of range",
         "LoadSpriteset('hero.rss').drawFrame(-2147483648, 0, 0, 0);", files,
         "called with invalid direction", ""},
        {"start layer outside the map", "ChangeMap('badstart.rmp');", files,
         "Map has invalid start layer", ""},
        {"start direction outside the spriteset",
         "ClearParty(); AddPartyCharacter('hero.rss'); ChangeMap('baddirection.rmp');\n"
         "for (var k = 0; k < 100; k++) { UpdateMap(); RenderMap(); }\n"
         "ExitMessage('done direction');",
         files, "", ""},
        {"map natives with no map",
         ranges +
             "for (var i = 0; i < big.length; i++) {\n"
             "  GetTile(big[i], 0, 0); SetTile(0, big[i], 0, 1); SetLayerVisible(big[i], true);\n"
             "  QueueCommand('guard', big[i], false); SetDoodadFrame(big[i]);\n"
             "}\n"
             "UpdateMap(); RenderMap(); ChangeMap(''); MapEngine();",
         files, "MapEngine() called when no map is loaded", ""},
    };
    std::vector<Outcome> outcomes = RunGames(games);
    ExpectSurvived(games, outcomes);
}

// Recursion has to end as a script error with a normal exit. If it used up the native stack first,
// the process would die from a signal and ExpectSurvived would fail.
TEST(HostileGame, RunawayRecursionAndLinkCycles) {
    // In the Link cycle a.js links b.js, which asks for A.JS, the same file in other letters,
    // while it is still being run. That request and the ones in c.js for a.js and for itself must
    // return at once; then fromC, fromB and fromA are set in this order as the calls unwind.
    std::map<std::string, std::string> files = {
        {"scripts/a.js", "Link('b.js'); var fromA = 1;\n"},
        {"scripts/b.js", "Link('A.JS'); Link('c.js'); var fromB = 1;\n"},
        {"scripts/c.js", "Link('a.js'); Link('c.js'); var fromC = 1;\n"},
        {"scripts/self.js", "Link('self.js'); var fromSelf = 1;\n"},
        {"maps/ok.rmp", MapFile("hero.rss", "", "deep.js")},
        {"maps/nested.rmp", MapFile("hero.rss", "", "nested.js")},
        {"spritesets/hero.rss", SpritesetFile()},
        {"scripts/deep.js", "function EnterMap() {}\n"},
        {"scripts/nested.js", "function EnterMap() { ChangeMap('nested.rmp'); }\n"},
        {"maps/calling.rmp", MapFile("hero.rss", "", "calling.js")},
        {"scripts/calling.js", "function Back(n) { return CallGameFunction('There', n + 1); }\n"
                               "function EnterMap() { Shared.back = Back; Back(0); }\n"},
        {"maps/leaving.rmp", MapFile("hero.rss", "", "leaving.js")},
        {"scripts/leaving.js",
         "function EnterMap() { CallGameFunction('Leave'); SetTile(0, 0, 0, 1); }\n"}};
    // The recursion crosses different borders: script alone, a native calling back a hook, a map
    // engine inside a map engine, and Back and There calling each other between map script and
    // game script. In the leaving game the map is dropped while its EnterMap is still running, and
    // SetTile then runs with no map. In "linked 1111" the numbers are joined as text, because the
    // sum starts with a string; a variable left unset would show up there.
    std::vector<Game> games = {
        {"script recursion",
         "function f(n) { return f(n + 1) + 1; }\nf(0);",
         {},
         "too much recursion",
         ""},
        {"recursion inside a native's callback",
         "ChangeMap('ok.rmp'); AddFrameHook(1, 'Again'); UpdateMap(); ExitMessage('unreached');",
         files, "Script error", "function Again() { UpdateMap(); }\n"},
        {"map engine from a frame hook",
         "ChangeMap('ok.rmp'); AddFrameHook(1, 'Again'); MapEngine(); ExitMessage('returned');",
         files, "", "function Again() { MapEngine(); }\n"},
        {"map changes from EnterMap", "ChangeMap('nested.rmp'); ExitMessage('returned');", files,
         "", ""},
        {"recursion between the game script and a map script", "ChangeMap('calling.rmp');", files,
         "too much recursion", "function There(n) { return Shared.back(n + 1); }\n"},
        {"a game function that leaves the map whose script called it",
         "ChangeMap('leaving.rmp'); ExitMessage('left to [' + GetCurrentMap() + ']');", files,
         "left to []", "function Leave() { ChangeMap(''); }\n"},
        {"Link cycle",
         "Link('a.js'); Link('self.js');\n"
         "ExitMessage('linked ' + fromA + fromB + fromC + fromSelf);",
         files, "linked 1111", ""},
        {"deeply nested data",
         "var a = []; for (var i = 0; i < 100000; i++) a = [a];\n"
         "ExitMessage('nested ' + String(a).length);",
         {},
         "",
         ""},
    };
    std::vector<Outcome> outcomes = RunGames(games);
    ExpectSurvived(games, outcomes);
}

TEST(HostileGame, LinksOutOfTheGameAndSpecialFilesOpenNothing) {
    // Links to the trap's folder from save/ and images/, a link to the trap
    // itself as a font, and a FIFO as a save file.
    auto prepare = [](EngineTree& tree) {
        // This runs for each tree of the test, so each game finds the whole set of links, not just
        // the one it uses.
        const std::string game = tree.Root() + "/games/game/";
        // Cuts the trap's file name off at the last slash, leaving the folder beside the tree.
        const std::string outside = AbsoluteTrap(tree).substr(0, AbsoluteTrap(tree).rfind('/'));
        std::filesystem::create_directory_symlink(outside, game + "save/leak");
        // A relative target is resolved from the folder holding the link, here games/game/images/,
        // so three steps up make images/up the tree root and up/outside.dat the trap there.
        std::filesystem::create_directory_symlink("../../..", game + "images/up");
        std::filesystem::create_symlink(AbsoluteTrap(tree), game + "fonts/trap.rfn");
        // Opening a FIFO for reading normally waits until someone opens it for writing, which
        // nobody does here. An engine that opened it that way would hang until the time limit and
        // be reported as hung.
        mkfifo((game + "save/pipe.sav").c_str(), 0600);
    };
    // The save game writes through the linked folder and then reads the key back: getting the
    // default 'nothing' instead of 2 shows that the write was not kept. The pipe game likewise
    // expects its default, 'skipped'.
    std::vector<Game> games = {
        {"save written through a linked folder",
         "var f = OpenFile('leak/dropped.txt'); f.write('k', 1); f = null;\n"
         "var g = OpenFile('leak/outside.dat'); g.write('k', 2);\n"
         "ExitMessage('read ' + OpenFile('leak/outside.dat').read('k', 'nothing'));",
         {},
         "read nothing",
         ""},
        {"image through a link climbing out",
         "LoadImage('up/outside.dat');",
         {},
         "Could not load image",
         ""},
        {"font linked to a file outside", "SetFont('trap.rfn');", {}, "Could not load font", ""},
        {"FIFO as a save file",
         "ExitMessage('pipe ' + OpenFile('pipe.sav').read('k', 'skipped'));",
         {},
         "pipe skipped",
         ""},
    };
    std::vector<Outcome> outcomes = RunGames(games, "", prepare);
    ExpectSurvived(games, outcomes);
}

TEST(HostileGame, GameInfAndPackageFollowTheLinkRuleToo) {
    // game.inf and the package were opened by their names, following any
    // link: now only links that stay inside the game are followed.
    struct Linked {
        const char* what;
        const char* name;   // in the game's folder
        std::string target; // of the link; AbsoluteTrap for the trap
        const char* expected;
    };
    // "ran" means that the game started despite the link: a refused package must leave the game in
    // the folder playable, and a link staying inside must be followed. For the refused game.inf
    // the message itself is expected.
    const std::vector<Linked> links = {
        {"game.inf linked to a file outside", "game.inf", "", "game.inf not read: it is a link"},
        {"package linked to a file outside", "game.tpk", "", "ran"},
        {"game.inf linked to one inside", "game.inf", "config/real.inf", "ran"},
    };
    std::vector<Game> games;
    for (const Linked& link : links)
        games.push_back({link.what,
                         "ExitMessage('ran');",
                         {{"config/real.inf", "name=Hostile\nscript=main.js\n"}},
                         link.expected,
                         ""});
    auto prepare = [&links](EngineTree& tree) {
        // The callback is not told which game a tree belongs to, so it finds out from the ending
        // of the root's name. The dash is part of the comparison, so "-1" does not match a tree
        // ending in "-11".
        for (size_t i = 0; i < links.size(); ++i) {
            const std::string suffix = "-" + std::to_string(i);
            if (tree.Root().compare(tree.Root().size() - suffix.size(), suffix.size(), suffix))
                continue;
            const std::string path = tree.Path("games/game/") + links[i].name;
            // A link cannot be made where a file exists, and MakeTree has already written
            // game.inf. For game.tpk nothing may be there yet, and remove then simply returns
            // false.
            std::filesystem::remove(path);
            // An empty target stands for the absolute trap, whose path is known only now. The
            // other target is relative to games/game/, the folder the link lies in.
            std::filesystem::create_symlink(
                links[i].target.empty() ? AbsoluteTrap(tree) : links[i].target, path);
        }
    };
    std::vector<Outcome> outcomes = RunGames(games, "", prepare);
    ExpectSurvived(games, outcomes);
}

// The fixture map is 32 x 24 pixels, while the bases reach up to (65535, 65535). Testing a base of
// that size cell by cell would cover millions of cells in each frame, so the walk only gets on if
// the work is cut to the map.
TEST(HostileGame, SpritesetsWithHugeBaseRectanglesStillWalk) {
    // The party walks, so every frame asks whether its base is obstructed:
    // a base far larger than the map must cost no more than the map.
    std::string keys = "100 down RIGHT\n1500 up RIGHT\n1600 down UP\n2500 up UP\n"
                       "3000 press ESCAPE\n";
    // These keys replace the usual ones, so the script has to bring its own Enter presses to
    // dismiss messages: one every 100 from 3500 to 599900, after the walk and the Escape.
    for (int time = 3500; time < 600000; time += 100)
        keys += std::to_string(time) + " press ENTER\n";
    std::vector<Game> games;
    // `frames` is declared in the extra script, where both the hook and game() can reach it. With
    // 150 frames or fewer the game prints "walked" and the count, which does not contain "walked
    // on", so a failure also shows how far it got.
    for (int side : {4095, 8191, 65535}) {
        std::string body = "ClearParty(); AddPartyCharacter('huge.rss'); ChangeMap('ok.rmp');\n"
                           "AddFrameHook(1, 'Count'); MapEngine();\n"
                           "ExitMessage(frames > 150 ? 'walked on' : 'walked ' + frames);";
        games.push_back({"base of " + std::to_string(side) + " pixels",
                         body,
                         {{"maps/ok.rmp", MapFile("huge.rss")},
                          {"spritesets/huge.rss", SpritesetFile(side, side)}},
                         "walked on",
                         "var frames = 0;\nfunction Count() { ++frames; }\n"});
    }
    std::vector<Outcome> outcomes = RunGames(games, keys);
    ExpectSurvived(games, outcomes);
}

// Peak resident memory a run may reach while it makes and drops far more
// than that in objects: the collector has to run.
constexpr long BoundedKilobytes = 1024 * 1024;

// A surface of 512 x 512 pixels at four bytes each takes 1 MiB, so 4000 of them are about four
// times the bound. Little of that is in the script's own small objects, so the collector has to
// take the pixels into account to run in time.
TEST(HostileGame, ThousandsOfObjectsMadeAndDroppedStayBounded) {
    std::map<std::string, std::string> files = {{"images/small.png", HugePng()}};
    // `i` is declared with var and therefore still readable after the loop; "done 4000" shows that
    // no round was cut short by an error.
    std::vector<Game> games = {
        // 4000 surfaces of a megabyte and their clones: 8 GB if none were freed.
        {"surfaces in a loop",
         "for (var i = 0; i < 4000; i++) {\n"
         "  var s = CreateSurface(512, 512); s.setPixel(1, 1); s.clone();\n"
         "}\nExitMessage('done ' + i);",
         {},
         "done 4000",
         ""},
        {"images from surfaces in a loop",
         "for (var i = 0; i < 4000; i++) CreateSurface(512, 512).createImage();\n"
         "ExitMessage('done ' + i);",
         {},
         "done 4000",
         ""},
        {"images in a loop",
         "var s = CreateSurface(512, 512);\n"
         "for (var i = 0; i < 4000; i++) { s.createImage(); GrabImage(0, 0, 320, 240); }\n"
         "ExitMessage('done ' + i);",
         {},
         "done 4000",
         ""},
    };
    std::vector<Outcome> outcomes = RunGames(games);
    ExpectSurvived(games, outcomes);
    // Surviving is not enough here: a run that kept everything could still end well on a large
    // machine, so the peak is checked separately. It is printed for passing runs too.
    for (size_t i = 0; i < games.size(); ++i) {
        EXPECT_LT(outcomes[i].result.peakKilobytes, BoundedKilobytes) << games[i].what;
        std::printf("%s: peak %ld kB\n", games[i].what.c_str(), outcomes[i].result.peakKilobytes);
    }
}

TEST(HostileGame, MenuWithAHundredThousandItems) {
    // The played keys only press Enter, so the vertical menu must return its first item, 0. The
    // horizontal one mixes in an empty label at each multiple of 7, starting with item 0, and gets
    // a negative position and height and a huge width; there only the fact that it returns is
    // checked, not the choice.
    std::vector<Game> games = {
        {"vertical",
         "var m = Menu();\n"
         "for (var i = 0; i < 100000; i++) m.addItem('Item ' + i);\n"
         "ExitMessage('chose ' + m.executeVertical(0, 0, 200, 200, 12));",
         {},
         "chose 0",
         ""},
        {"horizontal, odd sizes",
         "var m = Menu();\n"
         "for (var i = 0; i < 100000; i++) m.addItem(i % 7 ? 'x' : '');\n"
         "ExitMessage('chose ' + m.executeHorizontal(-50, -50, 2147483647, -3, 0));",
         {},
         "chose",
         ""},
    };
    std::vector<Outcome> outcomes = RunGames(games);
    ExpectSurvived(games, outcomes);
}

} // namespace
