/*
 * Runs the tpkpack tool on small game folders and checks its exit status, its messages and the
 * bytes it writes. MakeGame builds the input folder, Directory decodes a finished package without
 * the tool's help, and PackageWith writes a package by hand so that a test can give it contents
 * the tool must refuse. Each game sits one level below its scratch directory, which makes game +
 * "/.." a place for outputs and link targets outside the packed folder. Directory and PackageWith
 * hold the same layout of header and records, so a change to the format has to reach both.
 */
#include "ToolRunner.h"
#include "support/FullFileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace talvex::test;

namespace {

// No terminating zero is added, so the sizes the tests expect are plain character counts:
// "PNGDATA" is 7 bytes and the script 19.
std::vector<uint8_t> Text(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A small game: two kind folders, game.inf and a save folder.
std::string MakeGame(const std::string& test) {
    // The folder's own name matters: given only the game folder, tpkpack writes quest.tpk inside
    // it, and the tests look for that name.
    std::string game = ScratchDir(test) + "/quest";
    WriteBytes(game + "/game.inf", Text("name=Quest\n"));
    WriteBytes(game + "/scripts/main.js", Text("function game() {}\n"));
    WriteBytes(game + "/images/hero.png", Text("PNGDATA"));
    WriteBytes(game + "/save/slot1.sav", Text("[a]\n"));
    return game;
}

// One directory record. The offset counts from the start of the package, not from the end of the
// directory.
struct Entry {
    std::string name;
    uint32_t size, offset;
};

// Walks the records that follow the 64-byte header. Each has 16 fixed bytes (name length at 0,
// data size at 8, data offset at 12) and then the name. It reads without bounds checks, so the
// package must be whole.
std::vector<Entry> Directory(const std::vector<uint8_t>& package) {
    std::vector<Entry> entries;
    size_t at = 64;
    // The count at byte 6 is what ends the walk; the files' data follows the last name with no
    // mark between them.
    for (uint32_t i = 0, n = U32At(package, 6); i < n; ++i) {
        uint32_t length = U32At(package, at);
        Entry entry{std::string(package.begin() + at + 16, package.begin() + at + 16 + length),
                    U32At(package, at + 8), U32At(package, at + 12)};
        entries.push_back(entry);
        // Names are not padded or terminated: after the 15 letters of images/hero.png, the record
        // that began at 64 is followed by one at 95.
        at += 16 + length;
    }
    return entries;
}

TEST(Tpkpack, PacksEveryGameFileByItsGameRelativeName) {
    std::string game = MakeGame("tpk-pack");
    ToolResult r = RunTool("tpkpack", {game});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<uint8_t> package = ReadBytes(game + "/quest.tpk");
    ASSERT_GE(package.size(), 64u);
    EXPECT_EQ(std::string(package.begin(), package.begin() + 4), ".tpk");
    std::vector<Entry> entries = Directory(package);
    ASSERT_EQ(entries.size(), 2u); // game.inf and save/ left out
    // MakeGame writes the script before the image, so this order comes from the names and not from
    // the order of creation.
    EXPECT_EQ(entries[0].name, "images/hero.png");
    EXPECT_EQ(entries[1].name, "scripts/main.js");
    // The data follows the directory directly, in directory order.
    size_t dataStart = 64 + 16 + 15 + 16 + 15;
    // dataStart is 126, so the second file begins at 133 and the package ends at 152 with nothing
    // after the last byte of data.
    EXPECT_EQ(entries[0].offset, dataStart);
    EXPECT_EQ(entries[0].size, 7u);
    EXPECT_EQ(entries[1].offset, dataStart + 7);
    EXPECT_EQ(package.size(), dataStart + 7 + 19);
    EXPECT_EQ(std::string(package.begin() + entries[1].offset, package.end()),
              "function game() {}\n");

    // Packing again does not take the package itself in.
    r = RunTool("tpkpack", {game});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first run left quest.tpk inside the folder being packed. Equal bytes also mean that the
    // same input gives the same package.
    EXPECT_EQ(ReadBytes(game + "/quest.tpk"), package);
}

TEST(Tpkpack, IncludeAndExcludePatterns) {
    std::string game = MakeGame("tpk-patterns");
    std::string out = game + "/../out.tpk";
    ToolResult r = RunTool("tpkpack", {"--include", "game.inf", "--include", "save", "--exclude",
                                       "images", "--exclude", "save/*.SAV", game, out});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<Entry> entries = Directory(ReadBytes(out));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "game.inf");
    EXPECT_EQ(entries[1].name, "scripts/main.js");
}

TEST(Tpkpack, ListAndExtractGiveBackTheFiles) {
    std::string game = MakeGame("tpk-extract");
    std::string package = game + "/../quest.tpk";
    ASSERT_EQ(RunTool("tpkpack", {game, package}).status, 0);

    ToolResult list = RunTool("tpkpack", {"--list", package});
    ASSERT_EQ(list.status, 0) << list.err;
    // Sizes are set right in ten columns, with two spaces before the name.
    EXPECT_EQ(list.out, "         7  images/hero.png\n        19  scripts/main.js\n");

    std::string target = game + "/../unpacked";
    // The target does not exist yet; extracting has to create it and the folders below it.
    ToolResult r = RunTool("tpkpack", {"--extract", target, package});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(target + "/images/hero.png"), ReadBytes(game + "/images/hero.png"));
    EXPECT_EQ(ReadBytes(target + "/scripts/main.js"), ReadBytes(game + "/scripts/main.js"));
}

TEST(Tpkpack, LinksNeverCarryFilesInOrOut) {
    std::string game = MakeGame("tpk-links");
    std::string outside = game + "/../outside";
    WriteBytes(outside + "/secret.txt", Text("secret"));
    // Three kinds of link: a file outside the game, a whole folder outside it, and a relative link
    // that resolves within images/. Only the last may be packed, under the link's own name.
    std::filesystem::create_symlink(outside + "/secret.txt", game + "/images/leak.png");
    std::filesystem::create_directory_symlink(outside, game + "/maps");
    std::filesystem::create_symlink("hero.png", game + "/images/alias.png"); // stays inside
    ToolResult r = RunTool("tpkpack", {game});
    ASSERT_EQ(r.status, 0) << r.err;
    // A link that leads outside is reported and left out, but the run still succeeds with status
    // 0.
    EXPECT_NE(r.err.find("images/leak.png: links outside"), std::string::npos) << r.err;
    std::vector<std::string> names;
    for (const Entry& entry : Directory(ReadBytes(game + "/quest.tpk")))
        names.push_back(entry.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"images/alias.png", "images/hero.png", "scripts/main.js"}));

    // Links already in the target are not written through: one on the way
    // is refused, one at a member's own name is replaced.
    std::string target = game + "/../target";
    std::filesystem::create_directories(target);
    // Following this link would put scripts/main.js into the outside folder, which is what the
    // check for outside/main.js looks for.
    std::filesystem::create_directory_symlink(outside, target + "/scripts");
    r = RunTool("tpkpack", {"--extract", target, game + "/quest.tpk"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("would be written through the link " + target + "/scripts"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(FileExists(outside + "/main.js"));
    std::filesystem::remove(target + "/scripts");
    std::filesystem::remove(target + "/images/hero.png"); // from the refused run
    // The earlier file had to go first, since create_symlink throws when the name is taken.
    // Writing through this link would overwrite secret.txt, so both ends are checked after the
    // run.
    std::filesystem::create_symlink(outside + "/secret.txt", target + "/images/hero.png");
    r = RunTool("tpkpack", {"--extract", target, game + "/quest.tpk"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(outside + "/secret.txt"), Text("secret"));
    EXPECT_EQ(ReadBytes(target + "/images/hero.png"), Text("PNGDATA"));
}

// Builds a package with one member and does not check the name or size, so it can hold what
// tpkpack itself would not write. For "images/a.png" and "abc" the data starts at 64 + 16 + 12 =
// 92 and the file is 95 bytes long.
std::vector<uint8_t> PackageWith(const std::string& name, const std::string& data) {
    std::vector<uint8_t> p = {'.', 't', 'p', 'k', 1, 0, 1, 0, 0, 0};
    p.resize(64, 0);
    // Appends the low byte first, the order U32At reads.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    u32(static_cast<uint32_t>(name.size()));
    u32(0);
    u32(static_cast<uint32_t>(data.size()));
    u32(static_cast<uint32_t>(64 + 16 + name.size()));
    p.insert(p.end(), name.begin(), name.end());
    p.insert(p.end(), data.begin(), data.end());
    return p;
}

TEST(Tpkpack, Refusals) {
    std::string dir = ScratchDir("tpk-refusals");
    std::string evil = dir + "/evil.tpk";
    // Taken from dir/out, this name would land at dir/escape.txt, the path checked below.
    WriteBytes(evil, PackageWith("../escape.txt", "x"));
    ToolResult r = RunTool("tpkpack", {"--extract", dir + "/out", evil});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tpkpack: " + evil +
                         ": member name '../escape.txt' does not name a file "
                         "below " +
                         dir + "/out\n");
    EXPECT_FALSE(FileExists(dir + "/escape.txt"));

    std::vector<uint8_t> cut = PackageWith("images/a.png", "abc");
    // Changes the low byte of the size from 3 to 200, so the member would end at 292 in a file of
    // 95 bytes. Listing alone has to notice this.
    cut[64 + 8] = 200; // size runs past the end
    WriteBytes(dir + "/cut.tpk", cut);
    r = RunTool("tpkpack", {"--list", dir + "/cut.tpk"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tpkpack: " + dir + "/cut.tpk: member 'images/a.png' lies outside the file\n");

    // At 74 bytes the text is longer than a header, so it is refused for its content and not for
    // its length.
    WriteBytes(dir + "/plain.txt", Text("not a package at all, but long enough to have a header "
                                        "of sixty-four bytes"));
    r = RunTool("tpkpack", {"--list", dir + "/plain.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tpkpack: " + dir + "/plain.txt: not a package\n");

    r = RunTool("tpkpack", {dir + "/missing"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tpkpack: " + dir + "/missing: not a directory\n");

    r = RunTool("tpkpack", {});
    // Status 2 is for a wrong command line; faults in the files themselves give 1.
    EXPECT_EQ(r.status, 2);
    r = RunTool("tpkpack", {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: tpkpack"), std::string::npos);

    // An output that cannot be created leaves nothing behind.
    std::string game = MakeGame("tpk-refusals-game");
    r = RunTool("tpkpack", {game, dir + "/no/such/dir/out.tpk"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tpkpack: " + dir + "/no/such/dir/out.tpk: cannot be created\n");
}

TEST(Tpkpack, AFullDiskSaysSoAndKeepsWhatWasThere) {
    std::string dir = ScratchDir("tpk-full-disk");
    FullFileSystem disk(dir + "/full");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    std::string game = MakeGame("tpk-full-disk-game");
    WriteBytes(game + "/music/theme.ogg", std::vector<uint8_t>(600 * 1024, 7));
    // Has to be written before Fill, while there is still room. These bytes must survive the
    // failed run.
    WriteBytes(dir + "/full/quest.tpk", Text("the earlier package"));
    WriteBytes(dir + "/whole.tpk", PackageWith("music/theme.ogg", std::string(600 * 1024, 'm')));
    disk.Fill();
    struct Case {
        std::vector<std::string> args;
        std::string failed; // the file the message names
    };
    // One case packs and one extracts. Both read from outside the full disk and write onto it, so
    // only the writing can run out of space.
    const std::vector<Case> cases = {
        {{game, dir + "/full/quest.tpk"}, dir + "/full/quest.tpk"},
        {{"--extract", dir + "/full/out", dir + "/whole.tpk"}, dir + "/full/out/music/theme.ogg"},
    };
    std::filesystem::create_directories(dir + "/full/out");
    for (const Case& c : cases) {
        ToolResult r = RunTool("tpkpack", c.args);
        EXPECT_EQ(r.status, 1) << c.failed;
        EXPECT_EQ(r.err,
                  "tpkpack: " + c.failed + ": could not be written: No space left on device\n");
    }
    EXPECT_EQ(ReadBytes(dir + "/full/quest.tpk"), Text("the earlier package"));
    // The exact list also catches a partly written file left under another name beside the old
    // package.
    EXPECT_EQ(ListDir(dir + "/full"), (std::vector<std::string>{"filler", "out", "quest.tpk"}));
}

} // namespace
