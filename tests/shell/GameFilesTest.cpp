// Game file access: package overlay, case-blind disk lookup, the checked
// way in for game names, the directory stack and listings.
#include "shell/GameFiles.h"

#include "shell/Directories.h"
#include "support/PackageFixture.h"
#include "support/Scratch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace talvex;
using namespace talvex::shell;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

class GameFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(ScratchRoot()) / "gamefiles" / TestName();
        fs::remove_all(root_);
        fs::create_directories(root_ / "game");
        ASSERT_TRUE(EnterDirectory((root_ / "game").string()));
    }
    void TearDown() override { LeaveDirectory(); }

    static std::string Read(FilePtr file) {
        if (!file)
            return "<none>";
        std::string out;
        char buffer[256];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
            out.append(buffer, got);
        return out;
    }
    void Put(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / "game" / path).parent_path());
        WriteFile((root_ / "game" / path).string(), text);
    }

    fs::path root_;
};

TEST_F(GameFilesTest, PackageIsAnOverlayOnTheDirectory) {
    // The package and the disk both hold a hero picture with different contents, so the text read
    // back tells which one answered. Only other.png has to come from the disk.
    WriteFile("game.tpk", MakePackage({{"images/Hero.png", "packed hero"}, {"empty", ""}}));
    Put("images/other.png", "disk other");
    Put("images/hero.png", "disk hero");
    GameFiles files;
    ASSERT_TRUE(files.OpenPackage("game.tpk"));
    EXPECT_EQ(Read(files.OpenGameFile("images/hero.png")), "packed hero");
    // Sizes follow the same order as opening: 11 is the length of 'packed hero', while 'disk hero'
    // would be 9.
    EXPECT_EQ(files.GameFileSize("images/HERO.png"), 11u);
    EXPECT_EQ(Read(files.OpenGameFile("images/other.png")), "disk other");
    EXPECT_EQ(files.GameFileSize("images/other.png"), 10u);
    // Size 0 can mean missing or empty. Only opening tells them apart, as the two reads below
    // show.
    EXPECT_EQ(files.GameFileSize("images/missing.png"), 0u);
    EXPECT_EQ(Read(files.OpenGameFile("images/missing.png")), "<none>");
    EXPECT_EQ(Read(files.OpenGameFile("empty")), "");

    // Member streams keep working after the current directory changes.
    FilePtr member = files.OpenGameFile("images/hero.png");
    // From root_, neither 'game.tpk' nor 'images/hero.png' exists under its relative name, so the
    // read works only if the opened package no longer depends on the current directory.
    ASSERT_TRUE(EnterDirectory(root_.string()));
    EXPECT_EQ(Read(files.OpenGameFile("images/hero.png")), "packed hero");
    LeaveDirectory();

    GameFiles noPackage;
    // A failed OpenPackage leaves the object usable, and lookups go straight to the disk.
    EXPECT_FALSE(noPackage.OpenPackage("missing.tpk"));
    EXPECT_EQ(Read(noPackage.OpenGameFile("images/hero.png")), "disk hero");
}

TEST_F(GameFilesTest, DiskLookupIgnoresCaseAndTakesBackslashes) {
    Put("Images/Sub/Hero.PNG", "hero");
    GameFiles files;
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Images/Sub/Hero.PNG", "hero"},   {"images/sub/hero.png", "hero"},
        {"IMAGES\\SUB\\HERO.png", "hero"}, {"images/./sub/../Sub/hero.png", "hero"},
        {"images/sub/hero.pn", "<none>"},  {"images/sub", "<none>"}, // a directory is no file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(files.OpenGameFile(c.name)), c.expected) << c.name;
        // The content 'hero' is 4 bytes long. A name that does not open must report 0, a directory
        // included.
        EXPECT_EQ(files.GameFileSize(c.name), std::string(c.expected) == "hero" ? 4u : 0u)
            << c.name;
    }
    // Absolute engine paths work too.
    EXPECT_EQ(Read(files.OpenGameFile((root_ / "game/IMAGES/sub/HERO.png").string())), "hero");
    // The result has the spelling found on disk, not the one asked for. When nothing matches, as
    // below, the name comes back with its backslashes turned into slashes.
    EXPECT_EQ(GameFiles::ResolveDiskPath((root_ / "game/IMAGES\\sub/HERO.png").string()),
              (root_ / "game/Images/Sub/Hero.PNG").string());
    EXPECT_EQ(GameFiles::ResolveDiskPath("images\\none.png"), "images/none.png");
    // The exact name wins over another case when both exist.
    Put("images/sub/hero.png", "lower");
    // This needs a file system that tells case apart: there, images/sub is a second tree beside
    // Images/Sub. Elsewhere both names would mean one file and the next check would read 'lower'.
    EXPECT_EQ(Read(files.OpenGameFile("images/sub/hero.png")), "lower");
    EXPECT_EQ(Read(files.OpenGameFile("Images/Sub/Hero.PNG")), "hero");
}

TEST_F(GameFilesTest, GameNamesStayInsideTheGame) {
    Put("scripts/main.js", "inside");
    Put("top.txt", "top");
    // Lies one level above the game and really exists, so '../secret.txt' would open if the name
    // were not checked.
    WriteFile((root_ / "secret.txt").string(), "secret");
    GameFiles files;
    struct Case {
        std::string name;
        bool inside;
    } cases[] = {
        {"scripts/main.js", true},
        {"scripts/../top.txt", true},
        {"scripts\\..\\top.txt", true},
        {"./scripts/./main.js", true},
        {"../secret.txt", false},
        {"scripts/../../secret.txt", false},
        {"scripts\\..\\..\\secret.txt", false},
        {(root_ / "secret.txt").string(), false},
        {"\\secret.txt", false},
    };
    // What counts is whether the path climbs above its start: 'scripts/../top.txt' goes down one
    // and back, while 'scripts/../../secret.txt' ends one level too high. Backslashes separate
    // too, so a leading one makes a name absolute.
    for (const Case& c : cases) {
        EXPECT_EQ(GameFiles::StaysInside(c.name), c.inside) << c.name;
        if (!c.inside) {
            EXPECT_EQ(Read(files.OpenScriptFile(c.name)), "<none>") << c.name;
            EXPECT_EQ(files.ScriptFileSize(c.name), 0u) << c.name;
        } else {
            EXPECT_NE(Read(files.OpenScriptFile(c.name)), "<none>") << c.name;
        }
    }
    // The engine's own paths are not checked.
    EXPECT_EQ(Read(files.OpenGameFile("../secret.txt")), "secret");
}

TEST_F(GameFilesTest, LinksMayNotLeadOutOfTheGameAndOnlyRegularFilesOpen) {
    fs::create_directories(root_ / "outside");
    WriteFile((root_ / "outside" / "secret.ini").string(), "outside");
    WriteFile((root_ / "outside.png").string(), "outside");
    Put("save/keep.sav", "inside save");
    Put("pics/a.png", "inside picture");
    // Link targets are relative to the directory that holds the link: '../../outside' climbs from
    // save to the game and on to root_, while '../pics' stays in the game.
    fs::create_directory_symlink(root_ / "outside", root_ / "game" / "save" / "leak");
    fs::create_directory_symlink("../../outside", root_ / "game" / "save" / "relative");
    fs::create_directory_symlink("../pics", root_ / "game" / "save" / "pics");
    fs::create_symlink(root_ / "outside.png", root_ / "game" / "pics" / "abs.png");
    fs::create_symlink("../../outside.png", root_ / "game" / "pics" / "up.png");
    fs::create_symlink("a.png", root_ / "game" / "pics" / "alias.png");
    // The two links point at each other, so following them has to end in a refusal and not in an
    // endless search.
    fs::create_symlink("loop2", root_ / "game" / "pics" / "loop1");
    fs::create_symlink("loop1", root_ / "game" / "pics" / "loop2");
    fs::create_symlink("/dev/zero", root_ / "game" / "pics" / "zero");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(mkfifo((root_ / "game" / "save" / "pipe.sav").c_str(), 0600), 0);

    GameFiles files;
    struct Case {
        const char* name;
        const char* expected;
    };
    // 'save/pics' links to the game's pics, so its '..' is the game directory and 'save/keep.sav'
    // is found from there. Shortening the name as text would give 'save/save/keep.sav', which does
    // not exist. The upper-case 'SAVE/LEAK' shows that the check applies to the path found on
    // disk, not just to the spelling given.
    const Case cases[] = {
        {"save/leak/secret.ini", "<none>"},
        {"save/relative/secret.ini", "<none>"},
        {"SAVE/LEAK/secret.ini", "<none>"},
        {"pics/abs.png", "<none>"},
        {"pics/up.png", "<none>"},
        {"pics/loop1", "<none>"},
        {"pics/zero", "<none>"},
        {"save/pipe.sav", "<none>"}, // a FIFO: refused at once, never waited on
        {"save", "<none>"},
        {"save/pics/a.png", "inside picture"}, // links that stay inside work
        {"pics/alias.png", "inside picture"},
        {"save/pics/../save/keep.sav", "inside save"}, // ".." after a link: as the system does
        {"save/Pics/A.PNG", "inside picture"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(files.OpenScriptFile(c.name)), c.expected) << c.name;
        // The size must follow the same rules as opening, so a refused name does not reveal how
        // large the file behind it is.
        EXPECT_EQ(files.ScriptFileSize(c.name),
                  std::string(c.expected) == "<none>" ? 0u : std::string(c.expected).size())
            << c.name;
    }
}

TEST_F(GameFilesTest, DirectoryStackRestoresEvenAfterAFailedEntry) {
    fs::path start = fs::current_path();
    fs::create_directories("inner");
    // A failed entry still adds a level, so callers can pair each EnterDirectory with a
    // LeaveDirectory without looking at the result. Otherwise the next call would drop SetUp's
    // level and leave the game directory.
    EXPECT_FALSE(EnterDirectory("no-such-directory"));
    EXPECT_EQ(fs::current_path(), start);
    EXPECT_TRUE(LeaveDirectory());
    EXPECT_EQ(fs::current_path(), start);

    ASSERT_TRUE(EnterDirectory("inner"));
    EXPECT_EQ(fs::current_path(), start / "inner");
    // The path is built from the current directory; x.rfn does not have to exist.
    EXPECT_EQ(MakeFullPath("x.rfn"), (start / "inner" / "x.rfn").string());
    EXPECT_TRUE(LeaveDirectory());
    EXPECT_EQ(fs::current_path(), start);
}

TEST_F(GameFilesTest, ListingsHoldVisibleDirectoriesOnly) {
    fs::create_directories("game1");
    fs::create_directories("game2");
    fs::create_directories(".hidden");
    Put("readme.txt", "not a directory");
    Put("gamefile", "not a directory either");
    // The game directory starts empty, so the expected names are exact. 'gamefile' shares the
    // prefix of the two directories and is left out because it is a file.
    DirectoryListing all = ListDirectories("*");
    std::vector<std::string> names;
    while (!ListingAtEnd(all))
        names.push_back(NextListedName(all));
    // The file system returns names in no fixed order, so they are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"game1", "game2"}));
    // Asking past the end is allowed and gives an empty name.
    EXPECT_EQ(NextListedName(all), "");

    DirectoryListing one = ListDirectories("*1");
    ASSERT_EQ(one.names.size(), 1u);
    EXPECT_EQ(one.names[0], "game1");
    EXPECT_TRUE(ListDirectories("nothing*").names.empty());
}

// Only the sign of the result matters. A shorter text sorts before a longer one that begins with
// it. In ASCII '_' lies between the upper-case and lower-case letters, so comparing lower-case
// copies would reverse the last check.
TEST(CompareNoCase, ComparesUpperCaseCopies) {
    EXPECT_EQ(CompareNoCase("abc", "ABC"), 0);
    EXPECT_LT(CompareNoCase("a", "B"), 0);
    EXPECT_GT(CompareNoCase("b", "A"), 0);
    EXPECT_LT(CompareNoCase("ab", "abc"), 0);
    EXPECT_GT(CompareNoCase("abc", "AB"), 0);
    // '_' sorts after the upper-case letters, as the comparison uses upper case.
    EXPECT_GT(CompareNoCase("_", "a"), 0);
}

} // namespace
