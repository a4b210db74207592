// Package archives: lookups, member streams and damaged directories.
#include "shell/Package.h"

#include "support/PackageFixture.h"
#include "support/Scratch.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::shell;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

std::string TempPath(const std::string& name) {
    fs::path dir = fs::path(ScratchRoot()) / "package";
    fs::create_directories(dir);
    return (dir / name).string();
}

std::string ReadAll(FILE* file) {
    std::string out;
    char buffer[7]; // small, to read across several calls
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, got);
    return out;
}

TEST(Package, FindsMembersWithoutRegardToCaseAndStreamsOnlyTheMember) {
    std::string path = TempPath("basic.tpk");
    WriteFile(path, MakePackage({{"images/Hero.png", "HERO-DATA"},
                                 {"scripts/main.js", "function game() {}"},
                                 {"images\\back.png", "BACK"}}));
    Package package;
    ASSERT_TRUE(package.Open(path));
    EXPECT_EQ(package.MemberSize("IMAGES/HERO.PNG"), 9u);
    FilePtr member = package.OpenMember("images/hero.png");
    ASSERT_TRUE(member);
    EXPECT_EQ(ReadAll(member.get()), "HERO-DATA"); // stops at the member's end

    // Positions count from the member's first byte.
    FilePtr script = package.OpenMember("scripts/main.js");
    ASSERT_TRUE(script);
    ASSERT_EQ(std::fseek(script.get(), 9, SEEK_SET), 0);
    EXPECT_EQ(std::ftell(script.get()), 9);
    EXPECT_EQ(ReadAll(script.get()), "game() {}");
    ASSERT_EQ(std::fseek(script.get(), -2, SEEK_END), 0);
    EXPECT_EQ(ReadAll(script.get()), "{}");
    EXPECT_NE(std::fseek(script.get(), -100, SEEK_CUR), 0);

    // Backslash names are stored as they are and do not match a slash path.
    EXPECT_FALSE(package.OpenMember("images/back.png"));
    EXPECT_TRUE(package.OpenMember("images\\back.png"));
    EXPECT_FALSE(package.OpenMember("images/other.png"));
    EXPECT_EQ(package.MemberSize("images/other.png"), 0u);
}

TEST(Package, DuplicatesFollowTheLastEntryExamined) {
    std::string path = TempPath("dup.tpk");
    WriteFile(path, MakePackage({{"a.txt", "first"}, {"b.txt", "bee"}, {"a.txt", "second!"}}));
    Package package;
    ASSERT_TRUE(package.Open(path));
    EXPECT_EQ(package.MemberSize("a.txt"), 5u); // starts at the first entry
    EXPECT_EQ(package.MemberSize("a.txt"), 5u);
    EXPECT_EQ(package.MemberSize("missing"), 0u); // leaves the last entry examined
    EXPECT_EQ(package.MemberSize("A.TXT"), 7u);
}

TEST(Package, RefusesWhatIsNotAPackage) {
    std::string empty = TempPath("empty.tpk");
    WriteFile(empty, MakePackage({}));
    Package zero;
    EXPECT_TRUE(zero.Open(empty));
    EXPECT_FALSE(zero.OpenMember("anything"));

    std::string bad = TempPath("bad.tpk");
    std::string bytes = MakePackage({{"a", "b"}});
    bytes[0] = 'x';
    WriteFile(bad, bytes);
    Package wrongMagic;
    EXPECT_FALSE(wrongMagic.Open(bad));
    EXPECT_FALSE(wrongMagic.IsOpen());

    std::string shortHeader = TempPath("short.tpk");
    WriteFile(shortHeader, ".tpk");
    Package truncated;
    EXPECT_FALSE(truncated.Open(shortHeader));
    EXPECT_FALSE(truncated.Open(TempPath("does-not-exist.tpk")));
}

TEST(Package, DamagedDirectoryEndsAtTheLastWholeEntry) {
    const std::string good = MakePackage({{"one", "1111"}, {"two", "22"}});
    struct Case {
        const char* what;
        std::string bytes;
        size_t entries;
    };
    std::vector<Case> cases;
    // Cut inside the second entry's fields; the first member's data sits in
    // the header's unread bytes, so it lies inside what is left.
    std::string cut = good.substr(0, 64 + 16 + 3 + 8);
    cut.replace(20, 4, "1111");
    cut.replace(64 + 12, 4, std::string("\x14\x00\x00\x00", 4));
    cases.push_back({"cut short", cut, 1});
    // The count claims far more entries than there are.
    std::string many = good;
    many.replace(6, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    cases.push_back({"huge count", many, 2});
    // A name length beyond the file.
    std::string longName = good;
    longName.replace(64 + 16 + 3, 4, std::string("\x00\x00\x00\x40", 4));
    cases.push_back({"name length", longName, 1});
    // An offset or size pointing past the end.
    std::string farOffset = good;
    farOffset.replace(64 + 12, 4, std::string("\x00\x00\x10\x00", 4));
    cases.push_back({"offset", farOffset, 0});
    std::string bigSize = good;
    bigSize.replace(64 + 16 + 3 + 8, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    cases.push_back({"size", bigSize, 1});

    for (const Case& c : cases) {
        std::string path = TempPath(std::string("damaged-") + c.what + ".tpk");
        WriteFile(path, c.bytes);
        Package package;
        ASSERT_TRUE(package.Open(path)) << c.what;
        EXPECT_EQ(package.Entries().size(), c.entries) << c.what;
        if (c.entries >= 1) {
            FilePtr one = package.OpenMember("one");
            ASSERT_TRUE(one) << c.what;
            EXPECT_EQ(ReadAll(one.get()), "1111") << c.what;
        }
    }
}

} // namespace
