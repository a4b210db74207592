/*
 * Packs a small game folder with the tpkpack tool and opens the result with the engine's Package
 * class, so writer and reader are checked against each other. The members are looked up by name
 * and read back through their streams.
 */
#include "ToolRunner.h"
#include "shell/Package.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::shell;
using namespace talvex::test;

namespace {

TEST(TpkpackRoundTrip, TheEngineFindsEveryMember) {
    std::string game = ScratchDir("tpk-roundtrip") + "/quest";
    // The zero byte in the middle would cut the data short if it were handled as text.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0, 1, 2, 3}, script = {'x', '=', '1', ';'};
    WriteBytes(game + "/images/Hero.png", png);
    WriteBytes(game + "/scripts/main.js", script);
    WriteBytes(game + "/maps/empty.rmp", {});
    WriteBytes(game + "/game.inf", {'a'});
    ASSERT_EQ(RunTool("tpkpack", {game}).status, 0);

    Package package;
    ASSERT_TRUE(package.Open(game + "/quest.tpk"));
    ASSERT_EQ(package.Entries().size(), 3u);
    EXPECT_FALSE(package.Contains("game.inf"));
    struct Member {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // The first name differs in case from images/Hero.png on disk, so the lookup must ignore case.
    // The empty map must be found too, with size 0.
    for (const Member& m : {Member{"IMAGES/hero.png", png}, Member{"scripts/main.js", script},
                            Member{"maps/empty.rmp", {}}}) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(package.Contains(m.name));
        EXPECT_EQ(package.MemberSize(m.name), m.bytes.size());
        FilePtr member = package.OpenMember(m.name);
        ASSERT_TRUE(member);
        // Four bytes more than the member holds: a stream that ran on into the following data
        // would return too many bytes and fail the comparison.
        std::vector<uint8_t> read(m.bytes.size() + 4);
        size_t got = std::fread(read.data(), 1, read.size(), member.get());
        read.resize(got);
        EXPECT_EQ(read, m.bytes);
    }
}

} // namespace
