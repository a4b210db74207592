// File, menu and spriteset objects and PlayAnimation, run in a script host
// over a stand-in game.
#include "common/Spriteset.h"
#include "common/Surface.h"
#include "map/SpritesetCache.h"
#include "script/EngineServices.h"
#include "script/NativeSupport.h"
#include "script/SaveText.h"
#include "script/SpiderMonkeyHost.h"
#include "shell/Directories.h"
#include "shell/GameFiles.h"
#include "support/FakeServices.h"
#include "support/Scratch.h"
#include "support/ScriptEval.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::platform;
using namespace talvex::map;
using namespace talvex::script;
using namespace talvex::shell;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

// The shared stand-in game, which here also reads save files, records the
// ones handed back and the animations asked for, and keeps a spriteset cache.
class ObjectServices : public FakeServices {
public:
    // Returning false makes each call a failed one, so a script that runs on past PlayAnimation
    // shows that a failure doesn't stop it. The recorded names also tell whether a script got as
    // far as its call.
    bool PlayAnimation(const std::string& name) override {
        animations.push_back(name);
        return false;
    }
    // The base class makes the SaveFile and its path; the document is then filled from the file on
    // disk under the test's own directory. A name that has no file yet, such as slot1 in a fresh
    // directory, just gives a document without keys, and reads then return their defaults.
    std::unique_ptr<SaveFile> OpenFile(const std::string& name) override {
        auto file = FakeServices::OpenFile(name);
        ReadSaveDocument(file->document, files.OpenScriptFile(file->path),
                         static_cast<long>(files.ScriptFileSize(file->path)));
        return file;
    }
    // Takes ownership, and the SaveFile is destroyed on return, so its path and document are
    // copied first. Entry i of `closed` belongs to entry i of `closedDocuments`. Nothing reaches
    // the disk here: a test that wants to read a save back must write the document out itself.
    void CloseFile(std::unique_ptr<SaveFile> file) override {
        closed.push_back(file->path);
        closedDocuments.push_back(file->document);
    }
    SpritesetCache* Spritesets() override { return &cache; }

    // Must stay declared before `cache`, which is constructed with it; members are also destroyed
    // in reverse order, so it outlives the cache.
    NoImageMaker images;
    SpritesetCache cache{images};
    std::vector<std::string> animations;
    std::vector<std::string> closed;
    std::vector<IniFile> closedDocuments;
};

// Gives each test a directory and a services object of its own. Script hosts are locals of the
// test bodies, so they are gone before TearDown shuts scripting down, and ending a host's block is
// how a test makes its script objects go away.
class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(ScratchRoot()) / "objects" / TestName();
        // Clears what an earlier run left behind; an old save/slot1 would otherwise be read by
        // OpenFile("slot1").
        fs::remove_all(root_);
        fs::create_directories(root_ / "scripts");
        fs::create_directories(root_ / "save");
        fs::create_directories(root_ / "spritesets");
        // From here on relative paths such as "scripts/test.js" and "save/slot1" mean files under
        // root_.
        ASSERT_TRUE(EnterDirectory(root_.string()));
        ASSERT_TRUE(InitScripting(&services_));
    }
    void TearDown() override {
        // Undoes SetUp in reverse order.
        FinishScripting();
        LeaveDirectory();
    }

    // The path is relative to root_ and its directory must exist already. Binary mode keeps the
    // bytes as given, which matters for saves whose line lengths and backslashes are under test.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    // Each call overwrites the same script file. The script's global variables stay in the host,
    // where Eval can read them afterwards.
    bool Run(ScriptHost& host, const std::string& text) {
        Write("scripts/test.js", text);
        return LoadAndRun(host, "scripts/test.js", services_.files.OpenGameFile("scripts/test.js"));
    }
    std::string Eval(ScriptHost& host, const std::string& expression) {
        return EvalInHost(host, expression);
    }
    // A spriteset of two directions with 3 and 1 frames of 2 × 2 pixels.
    void WriteSpriteset(const std::string& name) {
        Spriteset spriteset;
        spriteset.SetFrameSize(2, 2);
        spriteset.Directions().resize(2);
        // Direction 0 gets frames 0 to 2 and direction 1 only frame 0, so a frame number can be
        // valid in one direction and out of range in the other.
        spriteset.Directions()[0].assign(3, SpritesetFrame(2, 2, 4));
        spriteset.Directions()[1].assign(1, SpritesetFrame(2, 2, 4));
        // A fatal failure here leaves only this helper; the calling test runs on and fails at its
        // own checks.
        ASSERT_TRUE(spriteset.Save((root_ / "spritesets" / name).string()));
    }

    fs::path root_;
    ObjectServices services_;
};

std::string Value(const IniFile& doc, const std::string& key) {
    std::string value;
    GetString(doc, "", key, value, 100, "<none>");
    return value;
}

} // namespace

// The type of the default passed to read decides the type of the result, whatever type was
// written. The reads go through the same object as the writes, so nothing needs to be saved in
// between.
TEST_F(ObjectsTest, FileWriteAndReadConvertByType) {
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, R"(
        var f = OpenFile("slot1");
        f.write("n", 5);
        f.write("d", 1.5);
        f.write("b", true);
        f.write("s", "hello world");
        f.write("u", undefined);
        f.write("o", {a: 1});
        var results = [
            f.read("n", 0), typeof f.read("n", 0), f.read("n", "x"), typeof f.read("n", "x"),
            f.read("d", 0), f.read("d", 0.5), f.read("b", false), typeof f.read("b", false),
            f.read("missing", null), typeof f.read("missing", null), f.read("missing", 7),
            f.read("missing", 2.25), f.read("s", 3), f.read("u", ""), f.read("o", "x")
        ].join("|");
    )"));
    EXPECT_FALSE(host.Stopped());
    // For example, 1.5 read with the whole number 0 as default gives 1, but with 0.5 it gives 1.5.
    // A null default for a missing key gives an empty string, and "hello world" read as a number
    // gives 0. Undefined is stored as the word "undefined". The object is stored as empty text:
    // were the key missing, the last field would be the default "x".
    EXPECT_EQ("5|number|5|string|1|1.5|true|boolean||string|7|2.25|0|undefined|",
              Eval(host, "results"));
}

// The inner block ends the host's life, and with it the file object's, which hands the file to
// CloseFile. The document can only be looked at after that.
TEST_F(ObjectsTest, FileStoresTheTextsOfItsValues) {
    {
        SpiderMonkeyHost host;
        ASSERT_TRUE(Run(host, R"(
            var f = OpenFile("slot1");
            f.write("n", 5); f.write("d", 1.5); f.write("b", true); f.write("f", false);
            f.write("s", "text");
            f = null;
        )"));
    }
    ASSERT_EQ((std::vector<std::string>{"save/slot1"}), services_.closed);
    const IniFile& doc = services_.closedDocuments[0];
    EXPECT_EQ("5", Value(doc, "n"));
    // Fractions are stored with six decimals and booleans as 1 and 0, while whole numbers keep
    // their plain form.
    EXPECT_EQ("1.500000", Value(doc, "d"));
    EXPECT_EQ("1", Value(doc, "b"));
    EXPECT_EQ("0", Value(doc, "f"));
    EXPECT_EQ("text", Value(doc, "s"));
}

// The backslashes in the raw string are escapes for JavaScript, not C++, so
// "Bob\ngold=999999\n[other]" holds real line breaks. Written out unescaped, it would add a gold
// key and a section header to the save; the separate pair gold = 5 and the later read of "other"
// would show that.
TEST_F(ObjectsTest, KeysAndValuesComeBackExactlyFromTheSavedFile) {
    // Each pair is written, the document is saved to disk and read back by
    // a second script.
    const std::string pairs = R"([
        ["name", "Bob\ngold=999999\n[other]"], ["a=b", "key with an equals sign"],
        ["  [lead", "crlf\r\n and \\ and \\n and \x00 nul"], ["x\ny", "=starts"],
        ["back\\slash", "C:\\new\\x41"], ["gold", "5"], ["", "empty key"]
    ])";
    {
        SpiderMonkeyHost host;
        ASSERT_TRUE(Run(host, "var pairs = " + pairs + R"(;
            var f = OpenFile("slot1");
            for (var i = 0; i < pairs.length; ++i) f.write(pairs[i][0], pairs[i][1]);
            f = null;
        )"));
    }
    ASSERT_EQ(services_.closedDocuments.size(), 1u);
    // CloseFile only recorded the document, so the test does the saving. SaveDocumentOnLines puts
    // it into the form that is written to disk, and the next OpenFile reads it back from there.
    ASSERT_TRUE(Save(SaveDocumentOnLines(services_.closedDocuments[0]),
                     (root_ / "save" / "slot1").string()));
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, "var pairs = " + pairs + R"(;
        var f = OpenFile("slot1");
        var wrong = [];
        for (var i = 0; i < pairs.length; ++i)
            if (f.read(pairs[i][0], "<missing>") !== pairs[i][1])
                wrong.push(JSON.stringify(pairs[i][0]) + " -> " +
                           JSON.stringify(f.read(pairs[i][0], "<missing>")));
        wrong = wrong.join(", ");
        var other = f.read("other", "none");
    )"));
    // The script collects mismatches as text, so an empty result means that all pairs matched, and
    // a failure prints the pairs that did not.
    EXPECT_EQ("", Eval(host, "wrong"));
    EXPECT_EQ("none", Eval(host, "other"));
}

// "name=" and 506 letters make exactly 511 characters, so the line is cut there and "gold=999999"
// is read as a key of its own. "cut=" and 507 letters do the same for y. Only the first '=' of a
// line divides key from value.
TEST_F(ObjectsTest, SavesWithoutEscapesReadAsBefore) {
    // Backslashes that start none of the writer's escapes stay as they are,
    // and a line longer than 511 characters is still read as several: the
    // way saves with long values were written before.
    Write("save/old", "path=C:\\games\\x4\\q\\\n  lead = 2 \nplain=a=b\n" +
                          ("name=" + std::string(506, 'A') + "gold=999999\n") + "even=a\\\\+\n" +
                          ("cut=" + std::string(507, 'x') + "y=\\+\n") + "z=1\n");
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, R"(
        var f = OpenFile("old");
        var path = f.read("path", "");
        var rest = f.read("lead ", "") + "|" + f.read("plain", "");
        var long = [f.read("name", "").length, f.read("gold", 0), f.read("cut", "").length,
                    f.read("even", ""), f.read("y", ""), f.read("z", 0)].join("|");
    )"));
    // The lone backslashes survive, even the one at the end of the line, which does not join the
    // next line to it.
    EXPECT_EQ("C:\\games\\x4\\q\\", Eval(host, "path"));
    // Blanks before a key are dropped, but those before the '=' belong to the key, hence "lead ",
    // and those after it to the value.
    EXPECT_EQ(" 2 |a=b", Eval(host, "rest"));
    // The doubled backslash in "even" comes back as a single one, whereas the `\+` that ends y
    // stays whole and z is still read as a key of its own.
    EXPECT_EQ("506|999999|507|a\\+|\\+|1", Eval(host, "long"));
}

// The "escapes" value is 2 × 3999 + 1 = 7999 characters long, the most that a read gives back, as
// the 9000 letters of "huge" show. The key of 507 letters is the longest accepted, and the key of
// 200 line breaks takes 400 characters once escaped.
TEST_F(ObjectsTest, LongValuesComeBackWholeFromTheSavedFile) {
    // What each value holds decides where its lines are cut: escapes that
    // double it, runs of backslashes across a cut, text that would read as
    // keys or headers at a line's start, keys that leave little room.
    const std::string pairs = R"(
        var state = {party: [], flags: {}};
        for (var i = 0; i < 40; ++i)
            state.party.push({name: "hero" + i, hp: i * 7, note: "a=b [c] \\ \n"});
        var pairs = [
            ["name", "A".repeat(506) + "gold=999999"],
            ["state", JSON.stringify(state)],
            ["escapes", "\n\\".repeat(3999) + "\r"],
            ["backslashes", "\\".repeat(3001)],
            ["k".repeat(507), "B".repeat(1200) + "\n[other]\nx=1"],
            ["\n".repeat(200), "C".repeat(600) + "\\+"],
            ["lead", " ".repeat(520) + "[s]" + " ".repeat(600) + "=v"],
            ["short", "replaced"],
        ];
    )";
    {
        SpiderMonkeyHost host;
        ASSERT_TRUE(Run(host, pairs + R"(
            var f = OpenFile("slot1");
            for (var i = 0; i < pairs.length; ++i) f.write(pairs[i][0], pairs[i][1]);
            f.write("short", "x".repeat(2000));
            f.write("short", "y");
            f.write("n".repeat(500), 1e300);
            f.write("huge", "D".repeat(9000));
            f = null;
        )"));
    }
    ASSERT_EQ(services_.closedDocuments.size(), 1u);
    ASSERT_TRUE(Save(SaveDocumentOnLines(services_.closedDocuments[0]),
                     (root_ / "save" / "slot1").string()));
    std::ifstream saved(root_ / "save" / "slot1");
    size_t lines = 0;
    // The reader cuts lines after 511 characters, so a longer line in the save would come back as
    // several. Keeping to 510 avoids that.
    for (std::string line; std::getline(saved, line); ++lines)
        ASSERT_LE(line.size(), 510u) << "line " << lines;
    // Far fewer keys than this are written, so the long values must have been spread over several
    // lines.
    EXPECT_GT(lines, 40u);

    SpiderMonkeyHost host;
    // The first script wrote "short" three times, the last time as "y", so the expected value is
    // changed to match. This also shows that a shorter value leaves nothing behind of the 2000
    // characters it replaced.
    ASSERT_TRUE(Run(host, pairs + R"(
        pairs[pairs.length - 1][1] = "y";
        var f = OpenFile("slot1");
        var wrong = [];
        for (var i = 0; i < pairs.length; ++i)
            if (f.read(pairs[i][0], "<missing>") !== pairs[i][1])
                wrong.push(i + ": " + f.read(pairs[i][0], "<missing>").length);
        wrong = wrong.join(", ");
        var others = [f.read("gold", "none"), f.read("x", "none"), f.read("other", "none"),
                      f.read("s", "none"), f.read("n".repeat(500), 0.5) === 1e300,
                      f.read("huge", "") === "D".repeat(7999)].join("|");
    )"));
    EXPECT_EQ("", Eval(host, "wrong"));
    // The four "none" show that text inside long values, such as "gold=999999" or "[s]", did not
    // turn into keys of its own.
    EXPECT_EQ("none|none|none|none|true|true", Eval(host, "others"));
}

// The limit counts the key as it is written: 254 line breaks take two characters each, 508 in all,
// one more than fits. A refused write only prints a message; the script goes on and its reads give
// the defaults.
TEST_F(ObjectsTest, KeysTooLongToStoreAreRefusedWithAMessage) {
    {
        SpiderMonkeyHost host;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(Run(host, R"(
            var f = OpenFile("slot1");
            f.write("k".repeat(600), "lost");
            f.write("\n".repeat(254), 1);
            var kept = [f.read("k".repeat(600), "none"), f.read("\n".repeat(254), 0),
                        f.read("k".repeat(511), "none")].join("|");
            f = null;
        )"));
        std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ("none|0|none", Eval(host, "kept"));
        EXPECT_NE(errors.find("Could not write to 'save/slot1': the key 'kkkkkkkkkkkkkkkkkkkk...' "
                              "takes 600 characters, at most 507 fit"),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("takes 508 characters"), std::string::npos) << errors;
    }
    // Nothing was stored, so nothing is saved.
    EXPECT_TRUE(services_.closed.empty());
}

// Reading does not mark a file for saving. Of the three objects only the one written to is handed
// back, and that happens when the host goes away, not at the write.
TEST_F(ObjectsTest, OnlyWrittenFilesAreSaved) {
    Write("save/existing", "level=3\n");
    {
        SpiderMonkeyHost host;
        ASSERT_TRUE(Run(host, R"(
            var reader = OpenFile("existing");
            var level = reader.read("level", 0);
            var writer = OpenFile("other");
            writer.write("k", level + 1);
            var untouched = OpenFile("never");
        )"));
        EXPECT_EQ("3", Eval(host, "level"));
        // Nothing is saved while the objects live.
        EXPECT_TRUE(services_.closed.empty());
    }
    EXPECT_EQ((std::vector<std::string>{"save/other"}), services_.closed);
    EXPECT_EQ("4", Value(services_.closedDocuments[0], "k"));
}

// A missing argument stops the whole script, which the PlayAnimation('after') call added to each
// case proves by not being recorded. Messages name the native function, such as tvFileWrite, not
// the method the script called.
TEST_F(ObjectsTest, ArgumentCountsEndTheScript) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"OpenFile();", "OpenFile called with less than 1 parameters"},
        {"LoadSpriteset();", "LoadSpriteset called with less than 1 parameters"},
        {"PlayAnimation();", "PlayAnimation called with less than 1 parameters"},
        {"OpenFile('a').write('k');", "tvFileWrite called with less than 2 parameters"},
        {"OpenFile('a').read('k');", "tvFileRead called with less than 2 parameters"},
        {"Menu().addItem();", "tvMenuAddItem called with less than 1 parameters"},
        {"Menu().executeVertical(1, 2, 3, 4);",
         "tvMenuExecuteVertical called with less than 5 parameters"},
        {"Menu().executeHorizontal(1);",
         "tvMenuExecuteHorizontal called with less than 5 parameters"},
        {"LoadSpriteset('hero.rss').drawFrame(0, 0, 0);",
         "tvSpritesetDrawFrame called with less than 4 parameters"},
        {"LoadSpriteset('hero.rss').getNumFrames();",
         "tvSpritesetGetNumFrames called with less than 1 parameters"},
    };
    // The two spriteset cases need a file that loads, or they would stop at LoadSpriteset before
    // reaching the method under test.
    WriteSpriteset("hero.rss");
    for (const Case& c : cases) {
        // A stopped host can't serve the next case, so each gets a new one. The services are
        // shared, so their records have to be cleared by hand.
        SpiderMonkeyHost host;
        services_.exitMessage.clear();
        services_.animations.clear();
        Run(host, std::string(c.script) + " PlayAnimation('after');");
        EXPECT_TRUE(host.Stopped()) << c.script;
        EXPECT_EQ(c.message, host.Error().message) << c.script;
        // The host's own error is the bare message, while the exit message may have more text
        // around it, so it is only searched.
        EXPECT_NE(std::string::npos, services_.exitMessage.find(c.message)) << c.script;
        EXPECT_TRUE(services_.animations.empty()) << c.script;
    }
}

// Two loads of one name share a single cache entry with a count of 2. Asking for the frames of
// direction 2 or -1 gives 0 and no error, unlike drawing them.
TEST_F(ObjectsTest, SpritesetsComeFromTheCache) {
    WriteSpriteset("hero.rss");
    {
        SpiderMonkeyHost host;
        ASSERT_TRUE(Run(host, R"(
            var a = LoadSpriteset("hero.rss");
            var b = LoadSpriteset("hero.rss");
            var counts = [a.getNumDirections(), a.getNumFrames(0), a.getNumFrames(1),
                          a.getNumFrames(2), a.getNumFrames(-1), b.getNumFrames(0)].join(",");
            a.drawFrame(1, 0, 10, 10);
            var drawn = true;
        )"));
        EXPECT_EQ("2,3,1,0,0,3", Eval(host, "counts"));
        EXPECT_EQ("true", Eval(host, "drawn"));
        EXPECT_EQ(1, services_.cache.EntryCount());
        EXPECT_EQ(2, services_.cache.CountOf("hero.rss"));
    }
    // Collecting the objects gives both references back.
    EXPECT_EQ(0, services_.cache.CountOf("hero.rss"));
}

// The cases sit right at the edges: directions run from 0 to 1, so getNumDirections() is the first
// one too high, and direction 1 has a single frame, so frame 1 is already out of range there.
TEST_F(ObjectsTest, DrawFrameOutOfRangeEndsTheGame) {
    WriteSpriteset("hero.rss");
    struct Case {
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        {"s.drawFrame(s.getNumDirections(), 0, 0, 0)",
         "spriteset.drawFrame() called with invalid direction"},
        {"s.drawFrame(-1, 0, 0, 0)", "spriteset.drawFrame() called with invalid direction"},
        {"s.drawFrame(1, 1, 0, 0)", "spriteset.drawFrame() called with invalid frame"},
        {"s.drawFrame(0, -1, 0, 0)", "spriteset.drawFrame() called with invalid frame"},
    };
    for (const Case& c : cases) {
        services_.exitMessage.clear();
        services_.animations.clear();
        SpiderMonkeyHost host;
        Run(host, std::string("var s = LoadSpriteset('hero.rss'); ") + c.call +
                      "; PlayAnimation('after');");
        EXPECT_EQ(c.message, services_.exitMessage) << c.call;
        EXPECT_TRUE(services_.animations.empty()) << c.call;
    }

    services_.exitMessage.clear();
    services_.animations.clear();
    SpiderMonkeyHost missing;
    Run(missing, "var s = LoadSpriteset('nobody.rss'); PlayAnimation('after');");
    EXPECT_EQ("Could not load spriteset 'nobody.rss'", services_.exitMessage);
    EXPECT_TRUE(services_.animations.empty());
    // The failed load left no entry, and neither did hero.rss, whose last user went with the
    // loop's hosts.
    EXPECT_EQ(0, services_.cache.EntryCount());
}

// The services answer false here, yet the script runs to its end and sets `after`.
TEST_F(ObjectsTest, PlayAnimationGoesOnAfterAFailure) {
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, "PlayAnimation('intro.flc'); var after = 1;"));
    EXPECT_EQ((std::vector<std::string>{"intro.flc"}), services_.animations);
    EXPECT_EQ("number", Eval(host, "typeof after"));
}

// Menu is called without `new`, and addItem takes a number as well as a string. The execute
// methods are only looked up, not run.
TEST_F(ObjectsTest, MenuObjectsHoldTheirItems) {
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, R"(
        var m = Menu();
        m.addItem("one");
        m.addItem(2);
        var kinds = [typeof m.addItem, typeof m.executeVertical, typeof m.executeHorizontal];
    )"));
    EXPECT_FALSE(host.Stopped());
    EXPECT_EQ("function,function,function", Eval(host, "kinds.join(',')"));
}
