// The real config.exe, copied into scratch run trees.
#include "support/EngineTree.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace talvex::test;

namespace {

// Runs config.exe (a copy beside the tree's engine) with `arguments`, no terminal.
int RunConfig(EngineTree& tree, const std::string& arguments) {
    // The copy sits inside the tree and is started from "/", so the program has to find the
    // drivers and the place for engine.ini by its own location, not by the current directory.
    Shell("cp '" TALVEX_DIST_DIR "/config.exe' '" + tree.Path("config.exe") + "'");
    std::string command = "cd / && '" + tree.Path("config.exe") + "' " + arguments + " >'" +
                          tree.Path("config-out.txt") + "' 2>&1 </dev/null";
    int status = std::system(command.c_str());
    // system returns a wait status, not an exit code; a run that ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs config.exe on a terminal of its own (a pseudo-terminal) typing
// `typed`, then the end of input; what it printed there, and its status.
int RunConfigOnTerminal(EngineTree& tree, const std::string& typed, std::string& shown) {
    Shell("cp '" TALVEX_DIST_DIR "/config.exe' '" + tree.Path("config.exe") + "'");
    const std::string program = tree.Path("config.exe");
    int terminal = -1;
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0)
        return -1;
    // Lines, then the end of input (Ctrl+D at the start of a line).
    std::string input = typed + "\x04";
    if (write(terminal, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        return -1;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got > 0)
            shown.append(buffer, static_cast<size_t>(got));
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break; // the program has ended and closed its side
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string IniWithDriver(const std::string& driver) {
    return "[Video]\nDriver=" + driver +
           "\nDefaultWidth=320\nDefaultHeight=240\nScale=0\nFullscreen=0\nScreenshotKey=1\n\n"
           "[Audio]\nOutputDriver=1\nMixer=0\nBitRate=22050\nStereo=1\nSoundVolume=255\n"
           "MusicVolume=255\nSoundFont=\n\n[Input]\nJoystick=0\nGamepad=1\n\n[Game]\nDev=0\n\n"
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
    // rfind with position 0 matches only at the start, so the error text has to begin with this.
    EXPECT_EQ(run.errors.rfind("no display: ", 0), 0u) << run.errors;
}

TEST(ConfigProgram, DriverIsTheFirstFoundWhenSoftwareIsMissing) {
    EngineTree tree("config-other-driver", TreeLayout::Bare());
    // Leaves at least two drivers, of which headless.so must be chosen and not zzz.so.
    Shell("rm '" + tree.Path("system/video/software.so") + "' && cp '" +
          tree.Path("system/video/headless.so") + "' '" + tree.Path("system/video/zzz.so") + "'");
    ASSERT_EQ(RunConfig(tree, "--defaults"), 0);
    EXPECT_EQ(tree.ReadFile("engine.ini"), IniWithDriver("headless.so"));

    // The pattern stands outside the quotes so that the shell expands it. With no driver left the
    // program still succeeds and replaces the earlier file with an empty Driver value.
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

// On a terminal it asks for every value; an answer the setting cannot take
// is refused and asked again, so nothing wrong is written.
TEST(ConfigProgram, RefusesAValueTheSettingCannotTakeAndAsksAgain) {
    EngineTree tree("config-asks", TreeLayout::Bare());
    // Driver, DefaultWidth and DefaultHeight kept; Scale: "abc", then "2";
    // Fullscreen: "yes", then "1"; the rest kept by the end of input.
    std::string shown;
    ASSERT_EQ(RunConfigOnTerminal(tree, "\n\n\nabc\n2\nyes\n1\n", shown), 0) << shown;
    EXPECT_NE(shown.find("'abc' is not a whole number; try again."), std::string::npos) << shown;
    EXPECT_NE(shown.find("'yes' is not 0 or 1; try again."), std::string::npos) << shown;
    const std::string ini = tree.ReadFile("engine.ini");
    EXPECT_NE(ini.find("\nScale=2\nFullscreen=1\n"), std::string::npos) << ini;
}

// --version alone prints the version; --help names the program as it was
// called (installed, talvex-config).
TEST(ConfigProgram, VersionAndTheNameItWasCalledBy) {
    EngineTree tree("config-names", TreeLayout::Bare());
    ASSERT_EQ(RunConfig(tree, "--version"), 0);
    EXPECT_EQ(tree.ReadFile("config-out.txt"), std::string("Talvex ") + TALVEX_VERSION + "\n");
    EXPECT_FALSE(tree.Exists("engine.ini"));

    Shell("ln -s config.exe '" + tree.Path("talvex-config") + "'");
    Shell("cd / && '" + tree.Path("talvex-config") + "' --help >'" + tree.Path("help.txt") + "'");
    const std::string help = tree.ReadFile("help.txt");
    EXPECT_EQ(help.rfind("Usage: talvex-config [--defaults] [--help | --version]\n", 0), 0u)
        << help;
}
