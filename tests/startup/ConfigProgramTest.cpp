// The real config.exe, copied into scratch run trees.
#include "support/EngineTree.h"

#include <gtest/gtest.h>

using namespace talvex::test;

namespace {

// Runs config.exe (a copy beside the tree's engine) with `arguments`, no terminal.
int RunConfig(EngineTree& tree, const std::string& arguments) {
    Shell("cp '" TALVEX_DIST_DIR "/config.exe' '" + tree.Path("config.exe") + "'");
    std::string command = "cd / && '" + tree.Path("config.exe") + "' " + arguments + " >'" +
                          tree.Path("config-out.txt") + "' 2>&1 </dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string IniWithDriver(const std::string& driver) {
    return "[Video]\nDriver=" + driver +
           "\nDefaultWidth=320\nDefaultHeight=240\nScale=0\nFullscreen=0\nScreenshotKey=1\n\n"
           "[Audio]\nOutputDriver=1\nMixer=0\nBitRate=22050\nStereo=1\nSoundVolume=255\n"
           "MusicVolume=255\n\n[Input]\nJoystick=0\nGamepad=1\n\n[Game]\nDev=0\n\n"
           "[Script]\nHeapLimit=1024\n\n";
}

} // namespace

TEST(ConfigProgram, WritesDefaultsBesideItselfWithoutATerminal) {
    EngineTree tree("config-defaults", TreeLayout::Bare());
    ASSERT_EQ(RunConfig(tree, ""), 0);
    EXPECT_EQ(tree.ReadFile("engine.ini"), IniWithDriver("software.so"));

    // The engine starts with what it wrote and loads the windowed driver,
    // which has no display here.
    EngineRun run = tree.Run();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors.rfind("no display: ", 0), 0u) << run.errors;
}

TEST(ConfigProgram, DriverIsTheFirstFoundWhenSoftwareIsMissing) {
    EngineTree tree("config-other-driver", TreeLayout::Bare());
    Shell("rm '" + tree.Path("system/video/software.so") + "' && cp '" +
          tree.Path("system/video/headless.so") + "' '" + tree.Path("system/video/zzz.so") + "'");
    ASSERT_EQ(RunConfig(tree, "--defaults"), 0);
    EXPECT_EQ(tree.ReadFile("engine.ini"), IniWithDriver("headless.so"));

    Shell("rm -f '" + tree.Path("system/video") + "'/*.so");
    ASSERT_EQ(RunConfig(tree, "--defaults"), 0);
    EXPECT_EQ(tree.ReadFile("engine.ini"), IniWithDriver("")); // the engine will say so
}

TEST(ConfigProgram, HelpAndUnknownOptions) {
    EngineTree tree("config-help", TreeLayout::Bare());
    ASSERT_EQ(RunConfig(tree, "--help"), 0);
    EXPECT_FALSE(tree.Exists("engine.ini"));
    std::string help = tree.ReadFile("config-out.txt");
    for (const char* key : {"Driver", "DefaultWidth", "Scale", "Fullscreen", "ScreenshotKey",
                            "BitRate", "Joystick", "Gamepad", "HeapLimit"})
        EXPECT_NE(help.find(key), std::string::npos) << key;
    EXPECT_EQ(RunConfig(tree, "--bogus"), 2);
    EXPECT_FALSE(tree.Exists("engine.ini"));
}
