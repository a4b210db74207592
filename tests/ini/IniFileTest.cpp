/*
 * Checks how INI text is parsed, looked up, converted and written back, using real files under the
 * scratch root. A test writes exact bytes, loads them into an IniFile, then asks the getters or
 * looks at the sections and entries directly where order and count matter. Files are written and
 * read in binary mode, so line ends are compared byte for byte. File names are reused between
 * tests, so each test has to write its file before it loads it.
 */
#include "platform/IniFile.h"

#include "support/Scratch.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace talvex;
using namespace talvex::platform;
using namespace talvex::test;

namespace {

// mkdir -p also succeeds when the directory exists, so this can run before every access. The file
// itself is not created, which the missing-file tests rely on.
std::string TempPath(const std::string& name) {
    std::string dir = ScratchRoot() + "/ini";
    std::string command = "mkdir -p '" + dir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return dir + "/" + name;
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::string path = TempPath(name);
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the caller opens the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A file that cannot be opened gives "" just as an empty one does.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

IniFile Parse(const std::string& text) {
    IniFile doc;
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(Load(doc, WriteFile("parse.ini", text)));
    return doc;
}

// The marker default tells an absent key from one whose value is empty.
std::string Get(const IniFile& doc, const std::string& section, const std::string& key) {
    std::string value;
    GetString(doc, section, key, value, 1000, "<default>");
    return value;
}

} // namespace

// Blanks before a line are dropped, but those around the first '=' belong to key and value. Text
// after ']' is ignored, a header without ']' leaves the current section in force, and ';' starts
// an ordinary key. Names are case-sensitive, and "[]" leads back to the nameless section.
TEST(IniFile, LineSyntax) {
    IniFile doc = Parse("top=1\n"
                        "  [S]  trailing text\n"
                        "a = b \n"
                        "   lead=x\n"
                        "eq=a=b=c\n"
                        "[Broken\n"
                        "afterbroken=y\n"
                        ";comment=z\n"
                        "no equals sign\n"
                        "\n"
                        "[s]\n"
                        "A=lower-s\n"
                        "[]\n"
                        "late=nameless\n");
    EXPECT_EQ(Get(doc, "", "top"), "1");
    EXPECT_EQ(Get(doc, "", "late"), "nameless");
    EXPECT_EQ(Get(doc, "S", "a "), " b ");
    EXPECT_EQ(Get(doc, "S", "a"), "<default>");
    EXPECT_EQ(Get(doc, "S", "lead"), "x");
    EXPECT_EQ(Get(doc, "S", "eq"), "a=b=c");
    EXPECT_EQ(Get(doc, "S", "afterbroken"), "y");
    EXPECT_EQ(Get(doc, "S", ";comment"), "z");
    EXPECT_EQ(Get(doc, "s", "A"), "lower-s");
    EXPECT_EQ(Get(doc, "S", "A"), "<default>");
    // "[]" adds to the nameless section that top=1 made, so the count stays at three, in order of
    // first appearance.
    ASSERT_EQ(doc.sections.size(), 3u);
    EXPECT_EQ(doc.sections[0].name, "");
    EXPECT_EQ(doc.sections[1].name, "S");
    EXPECT_EQ(doc.sections[2].name, "s");
}

TEST(IniFile, RepeatedKeyKeepsPlaceTakesLastValue) {
    IniFile doc = Parse("[S]\nk=1\nother=2\nk=3\n[Empty]\n");
    ASSERT_EQ(doc.sections.size(), 1u); // a header without keys makes no section
    ASSERT_EQ(doc.sections[0].entries.size(), 2u);
    EXPECT_EQ(doc.sections[0].entries[0].key, "k");
    EXPECT_EQ(doc.sections[0].entries[0].value, "3");
}

TEST(IniFile, Getters) {
    IniFile doc = Parse("[N]\nempty=\nword=abc\nsigned=  -42xyz\nhuge=99999999999\n"
                        "real=2.5e1\nflag=7\nzero=0\nlong=abcdefghij\n");
    int number = -1;
    GetInt(doc, "N", "empty", number, 9);
    // The default is for absent keys only: a key that is present but not a number converts to 0.
    EXPECT_EQ(number, 0);
    GetInt(doc, "N", "word", number, 9);
    EXPECT_EQ(number, 0);
    GetInt(doc, "N", "signed", number, 9);
    // Conversion skips leading blanks and stops at the first character that is no digit; a value
    // too large for int is clamped, as with huge below.
    EXPECT_EQ(number, -42);
    GetInt(doc, "N", "huge", number, 9);
    EXPECT_EQ(number, 2147483647);
    GetInt(doc, "N", "missing", number, 9);
    EXPECT_EQ(number, 9);
    GetInt(doc, "Missing", "empty", number, 8);
    EXPECT_EQ(number, 8);

    double real = 0;
    GetDouble(doc, "N", "real", real, 1.0);
    EXPECT_DOUBLE_EQ(real, 25.0);
    GetDouble(doc, "N", "missing", real, 1.5);
    EXPECT_DOUBLE_EQ(real, 1.5);

    bool flag = false;
    GetBool(doc, "N", "flag", flag, false);
    EXPECT_TRUE(flag);
    GetBool(doc, "N", "zero", flag, true);
    EXPECT_FALSE(flag);
    GetBool(doc, "N", "missing", flag, true);
    EXPECT_TRUE(flag);

    std::string text;
    GetString(doc, "N", "empty", text, 100, "default");
    EXPECT_EQ(text, "");
    // The size counts a terminator, so 5 leaves four characters. The default is cut the same way,
    // and a size of 0 gives an empty string.
    GetString(doc, "N", "long", text, 5, "default");
    EXPECT_EQ(text, "abcd");
    GetString(doc, "N", "missing", text, 4, "default");
    EXPECT_EQ(text, "def");
    GetString(doc, "N", "long", text, 0, "default");
    EXPECT_EQ(text, "");
}

TEST(IniFile, LongLinesSplitAt511) {
    // 509 characters plus "=v" fill the first piece of 511 exactly. The other 87 + 2 = 89 are
    // parsed as a line of their own, giving a second key in the same section.
    std::string key(509, 'k');
    // 600 characters: 511 of them, then a line of 89.
    std::string line = key + "=v" + std::string(87, 'w') + "=x\n";
    ASSERT_EQ(line.size(), 601u);
    IniFile doc = Parse("[S]\n" + line);
    ASSERT_EQ(doc.sections.size(), 1u);
    ASSERT_EQ(doc.sections[0].entries.size(), 2u);
    EXPECT_EQ(doc.sections[0].entries[0].key, key);
    EXPECT_EQ(doc.sections[0].entries[0].value, "v");
    EXPECT_EQ(doc.sections[0].entries[1].key, std::string(87, 'w'));
    EXPECT_EQ(doc.sections[0].entries[1].value, "x");
}

TEST(IniFile, LineEnds) {
    const std::string crlf = "[S]\r\nk=v\r\nn=12\r\n";
    IniFile fromFile;
    Load(fromFile, WriteFile("crlf.ini", crlf));
    EXPECT_EQ(Get(fromFile, "S", "k"), "v");

    // A binary stream keeps the carriage returns; numbers still convert.
    IniFile fromStream;
    std::string path = WriteFile("crlf-stream.ini", crlf);
    LoadFromStream(fromStream, FilePtr(std::fopen(path.c_str(), "rb")), long(crlf.size()));
    // Load dropped the '\r', while here it stays part of the value. Number conversion stops at it,
    // so "12\r" is still 12.
    EXPECT_EQ(Get(fromStream, "S", "k"), "v\r");
    int n = 0;
    GetInt(fromStream, "S", "n", n, 0);
    EXPECT_EQ(n, 12);
}

TEST(IniFile, StreamReadsOnlyItsBytes) {
    const std::string member = "[S]\nk=inside\n";
    const std::string bytes = member + "after=outside\nk=overwritten\n";
    std::string path = WriteFile("stream.ini", bytes);

    IniFile doc;
    LoadFromStream(doc, FilePtr(std::fopen(path.c_str(), "rb")), long(member.size()));
    EXPECT_EQ(Get(doc, "S", "k"), "inside");
    EXPECT_EQ(Get(doc, "S", "after"), "<default>");

    // A size that ends mid-line gives that line's first part only.
    LoadFromStream(doc, FilePtr(std::fopen(path.c_str(), "rb")), long(member.size() + 8));
    // "after=" takes six of the eight extra bytes, which leaves two for the value.
    EXPECT_EQ(Get(doc, "S", "after"), "ou");

    // Each load replaces the document: a size of 0 or a null stream empties it and keeps nothing
    // from the load before.
    LoadFromStream(doc, FilePtr(std::fopen(path.c_str(), "rb")), 0);
    EXPECT_TRUE(doc.sections.empty());
    LoadFromStream(doc, nullptr, 100);
    EXPECT_TRUE(doc.sections.empty());
    // A stream shorter than the size ends the document at its end.
    LoadFromStream(doc, FilePtr(std::fopen(path.c_str(), "rb")), 1 << 20);
    // The whole file is read this time, so the later k wins over "inside".
    EXPECT_EQ(Get(doc, "S", "k"), "overwritten");
}

TEST(IniFile, MissingFileIsEmptyDocument) {
    IniFile doc = Parse("[S]\nk=v\n");
    // A missing file counts as success, and the old contents are still cleared.
    EXPECT_TRUE(Load(doc, TempPath("does-not-exist.ini")));
    EXPECT_TRUE(doc.sections.empty());
    std::string text = "unchanged";
    EXPECT_TRUE(ReadIniString(TempPath("does-not-exist.ini"), "S", "k", text, 100, "dflt"));
    EXPECT_EQ(text, "dflt");
    int number = 0;
    EXPECT_TRUE(ReadIniInt(TempPath("does-not-exist.ini"), "S", "k", number, 77));
    EXPECT_EQ(number, 77);
}

TEST(IniFile, SaveFormat) {
    IniFile doc;
    SetInt(doc, "S", "b", 2);
    SetString(doc, "", "a", "1");
    SetDouble(doc, "T", "d", 0.5);
    SetBool(doc, "T", "f", true);
    SetString(doc, "S", "b", "two"); // keeps its place
    std::string path = TempPath("saved.ini");
    ASSERT_TRUE(Save(doc, path));
    // The nameless section comes first although it was set after S; the others follow in the order
    // they were made. Each section ends with a blank line, doubles get six decimals and true
    // becomes 1.
    EXPECT_EQ(ReadFile(path), "a=1\n\n[S]\nb=two\n\n[T]\nd=0.500000\nf=1\n\n");

    IniFile reread;
    Load(reread, path);
    EXPECT_EQ(Get(reread, "T", "d"), "0.500000");

    IniFile named;
    SetString(named, "S", "k", "v");
    ASSERT_TRUE(Save(named, path));
    EXPECT_EQ(ReadFile(path), "[S]\nk=v\n\n");

    ASSERT_TRUE(Save(IniFile(), path));
    // Saving an empty document still truncates the file, which held [S] a moment ago.
    EXPECT_EQ(ReadFile(path), "");

    // Save does not create directories.
    EXPECT_FALSE(Save(doc, TempPath("no-such-dir/x.ini")));
}

TEST(IniFile, OneShotReaders) {
    std::string path = WriteFile("oneshot.ini", "[Video]\nDriver=abcdef\nWidth=640\n");
    std::string text;
    ReadIniString(path, "Video", "Driver", text, 4, "x");
    EXPECT_EQ(text, "abc");
    int width = 0;
    ReadIniInt(path, "Video", "Width", width, 1);
    EXPECT_EQ(width, 640);
    ReadIniInt(path, "Video", "Height", width, 480);
    // An absent key overwrites the 640 already in width with the default.
    EXPECT_EQ(width, 480);
}
