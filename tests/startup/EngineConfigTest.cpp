/*
 * Checks how settings come out of ini files: each test writes a small file or names a missing one,
 * reads it into an EngineConfig and looks at the fields. Whole configurations are compared through
 * the settings table, so a field without a table entry is not compared. The files share one
 * scratch folder and are kept apart by name.
 */
#include "startup/EngineConfig.h"

#include "startup/EngineSettings.h"
#include "support/Scratch.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace talvex::settings;
using namespace talvex::test;

namespace {

// The unnamed stream closes at the end of its statement, so the text is on disk before the path is
// returned.
std::string WriteIni(const std::string& name, const std::string& text) {
    std::string dir = ScratchRoot() + "/engine-config";
    EXPECT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void ExpectSameSettings(const EngineConfig& a, const EngineConfig& b) {
    for (const EngineSetting* s = EngineSettingsBegin(); s != EngineSettingsEnd(); ++s)
        EXPECT_EQ(FormatSetting(*s, a), FormatSetting(*s, b)) << s->section << "/" << s->key;
}

} // namespace

TEST(EngineConfig, DefaultsOfTheStructMatchTheTable) {
    ExpectSameSettings(EngineConfig(), DefaultEngineConfig());
    EngineConfig defaults = DefaultEngineConfig();
    EXPECT_EQ(defaults.driver, "");
    EXPECT_EQ(defaults.defaultWidth, 320);
    EXPECT_EQ(defaults.defaultHeight, 240);
    EXPECT_EQ(defaults.bitRate, 22050);
    EXPECT_TRUE(defaults.stereo);
    EXPECT_FALSE(defaults.joystick);
    EXPECT_EQ(defaults.heapLimit, 1024);
}

// The stale values show that reading resets the fields even when there is no file.
TEST(EngineConfig, MissingFileGivesDefaults) {
    EngineConfig config;
    config.driver = "stale.so";
    config.defaultWidth = 1;
    ReadEngineConfig(config, ScratchRoot() + "/engine-config/none.ini");
    ExpectSameSettings(config, DefaultEngineConfig());
}

TEST(EngineConfig, PresentFileWithoutDriver) {
    EngineConfig config;
    ReadEngineConfig(config, WriteIni("nodriver.ini", "[Video]\nDefaultWidth=640\n"
                                                      "[Audio]\nStereo=0\nSoundVolume=\n"
                                                      "[Input]\nJoystick=3\n"));
    EXPECT_EQ(config.driver, ""); // start-up treats this as not configured
    EXPECT_EQ(config.defaultWidth, 640);
    EXPECT_EQ(config.defaultHeight, 240);
    EXPECT_FALSE(config.stereo);
    EXPECT_EQ(config.soundVolume, 0); // present but empty: 0, not the default
    EXPECT_TRUE(config.joystick);

    ReadEngineConfig(config, WriteIni("emptydriver.ini", "[Video]\nDriver=\n"));
    EXPECT_EQ(config.driver, "");
}

// "Driver=" takes 7 of the first 511 characters, leaving 504 of the 600 d's, which are cut to 499.
// The other 96 must not disturb the keys that follow.
TEST(EngineConfig, DriverNameIsCutTo499Characters) {
    EngineConfig config;
    ReadEngineConfig(config, WriteIni("long.ini", "[Video]\nDriver=" + std::string(600, 'd') +
                                                      "\nFullscreen=1\nScale=3\n"));
    // The line itself is read in pieces of 511 characters.
    EXPECT_EQ(config.driver, std::string(511 - 7, 'd').substr(0, 499));
    EXPECT_TRUE(config.fullscreen);
    EXPECT_EQ(config.scale, 3);
}
