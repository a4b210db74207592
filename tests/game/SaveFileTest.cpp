// Save files through the game object: read from the package or disk,
// written atomically into save/ only.
#include "shell/Directories.h"
#include "shell/Game.h"
#include "support/FullFileSystem.h"
#include "support/PackageFixture.h"
#include "support/Scratch.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace talvex::script;
using namespace talvex::shell;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

// Each test runs with its own freshly made directory as the current one, so the game's relative
// path save/<name> lands under root_, where the tests look for it.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(ScratchRoot()) / "savefile" / TestName();
        // Removing comes first because files left by an earlier run would show up in SaveFolder()
        // and in reads.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // A failed assertion here skips the test body, so no test writes saves into whatever
        // directory the program was started in.
        ASSERT_TRUE(EnterDirectory(root_.string()));
    }
    void TearDown() override { LeaveDirectory(); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The marker keeps a file that cannot be opened apart from an empty one, which reads as
        // "".
        if (!in)
            return "<none>";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string Value(SaveFile& file, const std::string& key) {
        std::string value;
        // The marker comes back when the key is absent, so a test can tell that from an empty
        // value.
        GetString(file.document, "", key, value, 512, "<missing>");
        return value;
    }
    // Lists everything directly in save/, folders and leftover temporaries included, so an exact
    // comparison also proves that nothing extra was left. Iterating throws when save/ does not
    // exist.
    std::vector<std::string> SaveFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_ / "save"))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting lets tests compare against a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
    SystemPaths paths_;
};

TEST_F(SaveFileTest, MissingFileIsEmptyAndClosingCreatesTheFolder) {
    Game game(paths_);
    auto file = game.OpenFile("new.sav");
    EXPECT_EQ(file->path, "save/new.sav");
    // Both shapes of an empty document pass: no sections at all, or a first section without
    // entries.
    EXPECT_TRUE(file->document.sections.empty() || file->document.sections[0].entries.empty());
    // Closing takes ownership of the file and writes it even though no key was set and save/ does
    // not exist yet.
    game.CloseFile(std::move(file));
    EXPECT_TRUE(fs::exists(root_ / "save" / "new.sav"));
    EXPECT_EQ(SaveFolder(), std::vector<std::string>{"new.sav"});
}

TEST_F(SaveFileTest, ReplacesTheOldFileInsteadOfWritingIntoIt) {
    fs::create_directories(root_ / "save");
    std::ofstream(root_ / "save" / "slot.sav") << "gold=5\n";
    // A second name for the old file's contents: writing in place would change it too.
    fs::create_hard_link(root_ / "save" / "slot.sav", root_ / "old-copy");

    Game game(paths_);
    auto file = game.OpenFile("slot.sav");
    EXPECT_EQ(Value(*file, "gold"), "5");
    SetInt(file->document, "", "gold", 99);
    game.CloseFile(std::move(file));

    EXPECT_NE(Read(root_ / "save" / "slot.sav").find("gold=99"), std::string::npos);
    // Only the link still reaches the old contents once the save's name points to a new file.
    EXPECT_EQ(Read(root_ / "old-copy"), "gold=5\n");
    EXPECT_EQ(SaveFolder(), std::vector<std::string>{"slot.sav"}); // no temporary left
}

TEST_F(SaveFileTest, SavesGetTheUsualPermissionsAndSweepTheirCrashLeftovers) {
    // What a save killed half-way leaves behind, beside another save's.
    fs::create_directories(root_ / "save");
    // A leftover is the save's name followed by .tmp- and a suffix. Closing slot.sav must remove
    // its own and leave the one of other.sav, which could belong to a save still being written.
    std::ofstream(root_ / "save" / "slot.sav.tmp-a1B2c3") << "gold=";
    std::ofstream(root_ / "save" / "other.sav.tmp-a1B2c3") << "x=";
    // Fixes the mask so the expected mode does not depend on the environment: 0666 without 022 is
    // 0644. A temporary made by mkstemp would have 0600 unless its mode is changed.
    mode_t mask = umask(022);

    Game game(paths_);
    auto file = game.OpenFile("slot.sav");
    SetInt(file->document, "", "gold", 7);
    game.CloseFile(std::move(file));
    // The mask belongs to the whole process, so it is put back before the assertion below can
    // return early.
    umask(mask);

    struct stat info {};
    ASSERT_EQ(stat((root_ / "save" / "slot.sav").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"other.sav.tmp-a1B2c3", "slot.sav"}));
}

// The write has to fail after the save was read, so the order matters: mount the small disk, put
// the old save on it, open, change, fill, then close.
TEST_F(SaveFileTest, AFullDiskKeepsTheOldSaveAndSaysSoOnce) {
    FullFileSystem disk((root_ / "save").string());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    std::string old = "gold=5\n";
    for (int i = 0; i < 100; ++i)
        old += "line" + std::to_string(i) + "=the old save's text\n";
    std::ofstream(root_ / "save" / "slot1.sav") << old;

    Game game(paths_);
    auto file = game.OpenFile("slot1.sav");
    // Adds about 18 KB to the old entries: 1000 lines such as key999=nnnnnnnnnn.
    for (int i = 0; i < 1000; ++i)
        SetString(file->document, "", "key" + std::to_string(i), std::string(10, 'n'));
    disk.Fill();
    ::testing::internal::CaptureStderr();
    game.CloseFile(std::move(file));
    // Comparing the whole output, rather than searching it, is what proves the message appears
    // once.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Could not save 'slot1.sav': No space left on device\n");
    EXPECT_EQ(Read(root_ / "save" / "slot1.sav"), old);
    // The filler file is what takes up the disk; a temporary from the failed save would be a third
    // name here.
    EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"filler", "slot1.sav"}));

    // With room again the same save goes through.
    disk.Empty();
    // Reopening reads the old save again, as the changes of the failed one went with the closed
    // file.
    file = game.OpenFile("slot1.sav");
    SetInt(file->document, "", "gold", 6);
    game.CloseFile(std::move(file));
    EXPECT_NE(Read(root_ / "save" / "slot1.sav").find("gold=6\n"), std::string::npos);
}

TEST_F(SaveFileTest, SavesWrittenTogetherAtTheEndFailOneByOne) {
    // The saves an end writes share their syncs; each still fails alone
    // and keeps its old file.
    FullFileSystem disk((root_ / "save").string());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    for (int i = 0; i < 20; ++i)
        std::ofstream(root_ / "save" / ("slot" + std::to_string(i))) << "old=" << i << "\n";
    // A folder that is not empty stands where a save should go, so a file cannot be renamed over
    // it. This failure does not depend on how full the disk is.
    fs::create_directories(root_ / "save" / "folder.sav" / "inside");
    Game game(paths_);
    std::vector<std::unique_ptr<SaveFile>> files;
    // 20 KB each, about twice what the disk holds.
    std::string lines;
    // The text the new entries should produce, kept in step with the SetString loop below: the
    // same 400 keys, in the same order.
    for (int k = 0; k < 400; ++k)
        lines += "k" + std::to_string(k) + "=" + std::string(45, 'n') + "\n";
    for (int i = 0; i < 20; ++i) {
        files.push_back(game.OpenFile("slot" + std::to_string(i)));
        for (int k = 0; k < 400; ++k)
            SetString(files.back()->document, "", "k" + std::to_string(k), std::string(45, 'n'));
        // SetString sees only the document and cannot mark the file itself, so the flag that
        // SaveWrittenFiles() goes by is set by hand.
        files.back()->written = true;
    }
    files.push_back(game.OpenFile("folder.sav"));
    files.back()->written = true;
    ::testing::internal::CaptureStderr();
    // Takes no list: the game finds the files it opened, which stay owned by the vector here.
    game.SaveWrittenFiles();
    std::string errors = ::testing::internal::GetCapturedStderr();

    int replaced = 0;
    int kept = 0;
    // Which saves fit is left open, but each must be wholly old or wholly new. A save still
    // holding its old line must also have its own error message.
    for (int i = 0; i < 20; ++i) {
        std::string name = "slot" + std::to_string(i);
        std::string old = "old=" + std::to_string(i) + "\n";
        std::string text = Read(root_ / "save" / name);
        if (text == old) {
            ++kept;
            EXPECT_NE(errors.find("Could not save '" + name + "': No space left on device\n"),
                      std::string::npos)
                << name << "\n"
                << errors;
        } else {
            ++replaced;
            // The new text is the old entry, the 400 added lines and a closing blank line.
            // EXPECT_TRUE with a size keeps 20 KB of text out of a failure message.
            EXPECT_TRUE(text == old + lines + "\n") << name << " has " << text.size() << " bytes";
        }
    }
    // Both outcomes must occur, or the disk was too small or too large for the test to show
    // anything.
    EXPECT_GT(replaced, 0);
    EXPECT_GT(kept, 0);
    EXPECT_NE(errors.find("Could not save 'folder.sav': Is a directory\n"), std::string::npos)
        << errors;
    EXPECT_TRUE(fs::is_directory(root_ / "save" / "folder.sav" / "inside"));
    for (const std::string& name : SaveFolder())
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST_F(SaveFileTest, ReadsFromThePackageAndWritesToTheDirectory) {
    WriteFile("game.tpk", MakePackage({{"save/packed.sav", "level=3\n"}}));
    Game game(paths_);
    ASSERT_TRUE(game.Files().OpenPackage("game.tpk"));
    // There is no save/ on disk yet, so the value 3 can only come from the package.
    auto file = game.OpenFile("packed.sav");
    EXPECT_EQ(Value(*file, "level"), "3");
    game.CloseFile(std::move(file));
    EXPECT_NE(Read(root_ / "save" / "packed.sav").find("level=3"), std::string::npos);
}

TEST_F(SaveFileTest, NeverWritesOutsideTheSaveFolder) {
    std::ofstream(root_ / "game.inf") << "script=main.js\n";
    Game game(paths_);
    // The second name starts inside save/ but climbs out: save/sub/../../game.inf is game.inf. The
    // third checks that a backslash counts as a separator too.
    for (const char* name : {"../game.inf", "sub/../../game.inf", "..\\game.inf", ""}) {
        // Opening gives a usable file even for a refused name; the refusal is reported when it is
        // closed.
        auto file = game.OpenFile(name);
        SetInt(file->document, "", "hacked", 1);
        ::testing::internal::CaptureStderr();
        game.CloseFile(std::move(file));
        std::string why = *name ? "its name leaves the save folder" : "a save needs a name";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Could not save '" + std::string(name) + "': " + why + "\n");
    }
    EXPECT_EQ(Read(root_ / "game.inf"), "script=main.js\n");
    // The existence check comes first because SaveFolder() throws when there is no folder.
    EXPECT_TRUE(!fs::exists(root_ / "save") || SaveFolder().empty());

    // A name with a folder inside save/ works once the folder exists.
    fs::create_directories(root_ / "save" / "slots");
    auto file = game.OpenFile("slots/one.sav");
    SetInt(file->document, "", "ok", 1);
    game.CloseFile(std::move(file));
    EXPECT_NE(Read(root_ / "save" / "slots" / "one.sav").find("ok=1"), std::string::npos);
}

TEST_F(SaveFileTest, SavesNeverWriteThroughLinks) {
    fs::create_directories(root_ / "outside");
    std::ofstream(root_ / "outside" / "victim.txt") << "untouched";
    fs::create_directories(root_ / "game" / "save");
    // The game runs one level down, which puts outside/ beyond its folder while root_ still
    // reaches both.
    ASSERT_TRUE(EnterDirectory((root_ / "game").string()));
    fs::create_directory_symlink(root_ / "outside", root_ / "game" / "save" / "leak");
    fs::create_symlink(root_ / "outside" / "victim.txt", root_ / "game" / "save" / "slot.sav");
    Game game(paths_);
    // Three ways through a link: a new file in a linked folder, an existing file in a linked
    // folder, and a save name that is itself a link.
    for (const char* name : {"leak/dropped.txt", "leak/victim.txt", "slot.sav"}) {
        auto file = game.OpenFile(name);
        // Reading must not follow the link either: the target's only word is looked up as a key
        // and must not be found.
        EXPECT_EQ(Value(*file, "untouched"), "<missing>") << name;
        SetInt(file->document, "", "gold", 1);
        ::testing::internal::CaptureStderr();
        game.CloseFile(std::move(file));
        ::testing::internal::GetCapturedStderr();
    }
    LeaveDirectory();
    EXPECT_EQ(Read(root_ / "outside" / "victim.txt"), "untouched");
    EXPECT_FALSE(fs::exists(root_ / "outside" / "dropped.txt"));
    // The link named like the save was replaced by the save itself.
    EXPECT_FALSE(fs::is_symlink(root_ / "game" / "save" / "slot.sav"));
    EXPECT_NE(Read(root_ / "game" / "save" / "slot.sav").find("gold=1"), std::string::npos);
}

// Messages do not queue: a later one replaces the earlier, and a plain ExitGame() clears the text.
TEST_F(SaveFileTest, ExitMessagesLastOneWins) {
    Game game(paths_);
    EXPECT_FALSE(game.IsExitRequested());
    game.ExitWithMessage("first");
    game.ExitWithMessage("second");
    EXPECT_TRUE(game.IsExitRequested());
    EXPECT_EQ(game.ExitMessageText(), "second");
    game.ExitGame();
    EXPECT_EQ(game.ExitMessageText(), "");
}

} // namespace
