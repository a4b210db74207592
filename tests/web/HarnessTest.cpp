// The harness itself, on pages that stand in for the player: the page is
// cross-origin isolated and gets its configuration and files, its report
// comes back whole, a page that never reports ends the run at its time
// limit, and no Chromium process of the run's profile outlives it.
#include "PageRun.h"
#include "support/FileContents.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

using namespace talvex::test;

namespace {

std::string Page(const std::string& name) {
    return TALVEX_SOURCE_DIR "/tests/web/pages/" + name;
}

TEST(WebHarness, ThePageIsIsolatedAndItsReportComesBack) {
    std::string folder = ScratchRoot() + "/reporting";
    std::filesystem::create_directories(folder + "/games");
    PageRun page(folder, folder + "/games", Page("reporting"));
    PageConfig config;
    config.environment["TALVEX_CLOCK"] = "virtual";
    config.extraFiles["/talvex/input.txt"] = "1000 press ENTER\n";
    PageReport report = page.Open("none", config, 60);
    ASSERT_TRUE(report.arrived) << report.failure;
    EXPECT_EQ(report.exitCode, 0) << "the page is not cross-origin isolated";
    EXPECT_EQ(report.standardOutput, "1000 press ENTER\n");
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].text, "virtual");
    std::map<int, std::string> frames = CollectedFrames(report, "/capture");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames.begin()->first, 7);
    EXPECT_EQ(frames.begin()->second, "\x89PNG\r\n");
    EXPECT_EQ(ProcessesOfProfile(folder + "/profile"), std::vector<int>{});
}

TEST(WebHarness, APageThatNeverReportsEndsAtTheLimitWithNothingLeftRunning) {
    std::string folder = ScratchRoot() + "/silent";
    std::filesystem::create_directories(folder + "/games");
    PageRun page(folder, folder + "/games", Page("silent"));
    PageReport report = page.Open("none", PageConfig(), 3);
    EXPECT_FALSE(report.arrived);
    EXPECT_NE(report.failure.find("no report"), std::string::npos) << report.failure;
    EXPECT_EQ(ProcessesOfProfile(folder + "/profile"), std::vector<int>{});
}

TEST(WebHarness, Base64DecodesWhatBrowsersEncode) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    for (const Case& c : {Case{"", ""}, Case{"QQ==", "A"}, Case{"QUI=", "AB"}, Case{"QUJD", "ABC"},
                          Case{"AP8=", std::string("\0\xff", 2)}, Case{"+/+/", "\xfb\xff\xbf"}})
        EXPECT_EQ(DecodeBase64(c.text), c.bytes) << c.text;
}

} // namespace
