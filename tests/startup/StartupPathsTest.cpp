// Start-up paths of the real engine program, run in scratch run trees.
#include "support/EngineTree.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <zlib.h>

using namespace talvex::test;

namespace {

// Has no newline at its end, unlike NotFound below; the test that compares it adds one.
const char* const NoDisplay =
    "no display: the windowed video driver needs one (DISPLAY is not set or cannot be opened); "
    "to run without a display, set Driver=headless.so in [Video] of engine.ini";
// Expected whenever no driver is configured, whether engine.ini is missing or has no Driver in
// [Video]. What follows it tells how the attempt to run config.exe ended.
const char* const NotFound = "Talvex configuration not found.\nTalvex will now run config.exe\n";

// A stand-in config.exe: a shell script that runs in the engine's current
// directory with the engine's standard handles.
std::string ConfigScript(const std::string& body) {
    // The #! must be the first two bytes for the kernel to start the script through the shell. The
    // echoed line lands in the engine's standard output and so proves that the script ran.
    return "#!/bin/sh\necho config.exe ran\n" + body;
}

// A copy of headless.so whose export `name` is renamed, so that one entry
// point is missing and the rest are intact.
void WriteDriverWithout(EngineTree& tree, const std::string& name, const std::string& target) {
    // The file is patched as plain bytes. Only the last letter of the name changes, so DirectGrab
    // becomes DirectGra_, and the length stays the same: every offset inside the library remains
    // valid.
    std::string bytes = tree.ReadFile("system/video/headless.so");
    // The terminating zero is part of the search, so a longer name that merely begins with this
    // one is left alone.
    std::string symbol = name + '\0';
    size_t renamed = 0;
    // Searching again from the same position cannot loop forever, because the changed letter means
    // the text there no longer matches.
    for (size_t at = bytes.find(symbol); at != std::string::npos; at = bytes.find(symbol, at)) {
        bytes[at + name.size() - 1] = '_';
        ++renamed;
    }
    // Without a single match the copy would be an intact driver and the case would test nothing.
    // In a helper, ASSERT leaves only the helper, not the calling test.
    ASSERT_GT(renamed, 0u);
    tree.WriteFile(target, bytes);
}

// Asks the dynamic linker which loaded file holds the address; empty when it cannot tell.
std::string LibraryPathOf(const void* symbol) {
    Dl_info info;
    if (!dladdr(symbol, &info) || !info.dli_fname)
        return std::string();
    return info.dli_fname;
}

// tests/games/launcher-message, a game that ends with a message, as
// `directory`games/demo (`directory` relative to the tree, "" for its
// root), and a key press (TALVEX_INPUT=<root>/keys.txt) that dismisses it:
// run with -game demo, the launcher runs it and presents the message.
void WriteMessageGame(EngineTree& tree, const std::string& directory) {
    // The directory is joined as it stands, so one that is not empty must end with a slash, as
    // "elsewhere/" does. The key file goes to the tree's root in either case.
    tree.CopyTestGame("launcher-message", directory + "games/demo");
    tree.WriteFile("keys.txt", "50 press ENTER\n");
}

// Every TALVEX_ variable the engine and its drivers read.
std::set<std::string> EnvironmentVariablesRead() {
    // The names are gathered from the source text itself, so a newly added variable is held
    // against the usage without a list to maintain here. Only calls with a literal name directly
    // after the parenthesis are found.
    std::set<std::string> names;
    const std::string read = "getenv(\"";
    for (const char* folder : {"engine", "drivers"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::string(TALVEX_SOURCE_DIR) + "/" + folder)) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (size_t at = source.find(read); at != std::string::npos;
                 at = source.find(read, at + 1)) {
                size_t start = at + read.size();
                size_t end = source.find('"', start);
                std::string name = source.substr(start, end - start);
                // Drops a name whose closing quote is missing, and variables that belong to
                // others, such as DISPLAY.
                if (end != std::string::npos && name.rfind("TALVEX_", 0) == 0)
                    names.insert(name);
            }
        }
    return names;
}

} // namespace

TEST(StartupPaths, HelpPrintsTheUsageAndStartsNothing) {
    EngineTree tree("help", TreeLayout::Bare());
    // No engine.ini: help must not go looking for the configuration.
    EngineRun run = tree.Run("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    const std::string& usage = run.output;
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(usage.rfind("Usage: engine [-game DIRECTORY] [-dev]\n       engine --version\n", 0),
              0u)
        << usage;
    EXPECT_NE(usage.find("[Game] Dev=1"), std::string::npos) << usage;
    EXPECT_NE(usage.find(tree.Path("engine.ini")), std::string::npos) << usage;
    EXPECT_NE(usage.find(tree.Path("system/video/")), std::string::npos) << usage;
    const std::set<std::string> variables = EnvironmentVariablesRead();
    // An empty set would let the loop below pass without checking a single name.
    EXPECT_GE(variables.size(), 1u);
    for (const std::string& name : variables)
        EXPECT_NE(usage.find(name), std::string::npos) << name << " is read but not in the usage";
    EXPECT_FALSE(tree.Exists("engine.ini"));
}

TEST(StartupPaths, NoConfigurationAndNoConfigProgram) {
    EngineTree tree("no-config", TreeLayout::Bare());
    // With a capture folder set, a presented frame would leave a picture behind, which gives the
    // missing file below its meaning.
    EngineRun run = tree.Run("", "TALVEX_CAPTURE_DIR='" + tree.Root() + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, std::string(NotFound) + "Could not run config.exe\n");
    EXPECT_FALSE(tree.Exists("frame-000001.png")); // nothing was ever presented
}

TEST(StartupPaths, ConfigProgramThatWritesTheIniLetsStartUpGoOn) {
    EngineTree tree("config-writes", TreeLayout::Bare());
    // The doubled backslashes reach the shell as \n, and its printf turns them into line breaks.
    // The relative engine.ini lands in the engine's current directory, here the one the engine
    // reads it from.
    tree.WriteFile("config.exe",
                   ConfigScript("printf '[Video]\\nDriver=headless.so\\n' > engine.ini\n"), true);
    WriteMessageGame(tree, "");
    EngineRun run = tree.Run("-game demo", "TALVEX_CAPTURE_DIR='" + tree.Root() +
                                               "' TALVEX_INPUT='" + tree.Path("keys.txt") + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, std::string(NotFound) + "scripts/main.js:1: launcher ran\n");
    EXPECT_EQ(run.output, "config.exe ran\n");
    EXPECT_TRUE(tree.Exists("frame-000001.png")); // the launcher's game presented its message
}

// The program can be run this time but leaves no engine.ini, so the last message differs from the
// one for a program that cannot be run.
TEST(StartupPaths, ConfigProgramThatWritesNothing) {
    EngineTree tree("config-silent", TreeLayout::Bare());
    tree.WriteFile("config.exe", ConfigScript(""), true);
    EngineRun run = tree.Run();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, std::string(NotFound) + "Could not load configuration\n");
}

TEST(StartupPaths, IniWithoutDriverRunsTheConfigProgram) {
    EngineTree tree("ini-no-driver", TreeLayout::Bare());
    // Driver stands under [Audio] on purpose: a key counts only in its own section, so the video
    // driver is still unset.
    tree.WriteFile("engine.ini", "[Video]\nDefaultWidth=64\n[Audio]\nDriver=headless.so\n");
    EngineRun run = tree.Run();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, std::string(NotFound) + "Could not run config.exe\n");
}

TEST(StartupPaths, EngineIniIsReadBesideTheProgram) {
    EngineTree tree("ini-beside-program", TreeLayout::Bare());
    tree.WriteEngineIni("headless.so");
    // Another current directory with drivers but no engine.ini.
    std::string other = tree.Path("elsewhere");
    // The linked system/ makes the other folder a run tree of its own, so the engine stays there
    // instead of moving to its program's folder. The game is therefore placed below elsewhere/
    // too.
    Shell("mkdir -p '" + other + "/system' && ln -s '" + tree.Path("system/video") + "' '" + other +
          "/system/video'");
    WriteMessageGame(tree, "elsewhere/");
    EngineLaunch launch =
        tree.Launch("-game demo", "TALVEX_CAPTURE_DIR='" + other + "' TALVEX_INPUT='" +
                                      tree.Path("keys.txt") + "'");
    launch.directory = other;
    EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "scripts/main.js:1: launcher ran\n");
    EXPECT_TRUE(tree.Exists("elsewhere/frame-000001.png"));
}

TEST(StartupPaths, DriversThatCannotStart) {
    EngineTree tree("bad-drivers", TreeLayout::Bare());
    tree.WriteFile("system/video/text.so", "not a library\n");
    // zlib serves as a valid shared library that has none of the driver's entry points. Taking the
    // path from the copy loaded in this process avoids guessing where the system keeps it.
    std::string zlib = LibraryPathOf(reinterpret_cast<const void*>(&zlibVersion));
    ASSERT_FALSE(zlib.empty());
    Shell("ln -s '" + zlib + "' '" + tree.Path("system/video/noentry.so") + "'");
    WriteDriverWithout(tree, "DirectGrab", "system/video/nograb.so");
    WriteDriverWithout(tree, "InitVideoDriver", "system/video/noinit.so");
    // The Part's message, after a line that names the file tried and why.
    struct Case {
        const char* why;
        std::string driver;
        std::string extra;
        std::string reason;
    };
    // The name is appended to system/video/, so "../video" leads back to that folder itself. The
    // last driver loads properly and fails only later, when it is asked for a screen 0 wide; the
    // height keeps its default of 240.
    const Case cases[] = {
        {"file does not exist", "missing.so", "",
         "cannot be loaded: cannot open shared object file: No such file or directory"},
        {"file is not a library", "text.so", "", "cannot be loaded: "},
        {"library lacks the entry points", "noentry.so", "",
         "lacks the entry point InitVideoDriver"},
        {"driver lacks DirectGrab", "nograb.so", "", "lacks the entry point DirectGrab"},
        {"driver lacks InitVideoDriver", "noinit.so", "", "lacks the entry point InitVideoDriver"},
        {"a directory, not a file", "../video", "", "cannot be loaded: "},
        {"driver refuses the screen size", "headless.so", "DefaultWidth=0\n",
         "could not start at 0 x 240"},
    };
    const std::string message = "Error: Could not initialize video subsystem\n";
    for (const Case& c : cases) {
        // Each pass replaces engine.ini, so one tree serves all the cases.
        tree.WriteEngineIni(c.driver, c.extra);
        EngineRun run = tree.Run();
        EXPECT_EQ(run.status, 0) << c.why;
        const std::string line = "video driver " + tree.Path("system/video/" + c.driver) + " ";
        // Only the start of the reason is compared, since the rest of a load error is worded by
        // the system's loader.
        EXPECT_EQ(run.errors.find(line + c.reason), 0u) << c.why << "\n" << run.errors;
        // Two line breaks mean exactly the reason and the general message, with nothing printed
        // between or after them.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
        EXPECT_GT(run.errors.size(), message.size());
        EXPECT_EQ(run.errors.substr(run.errors.size() - message.size()), message) << c.why;
    }
}

TEST(StartupPaths, WindowedDriverWithoutDisplaySaysHowToRunHeadless) {
    EngineTree tree("software-offscreen", TreeLayout::Bare());
    tree.WriteEngineIni("software.so");
    // No display at all, and SDL's stand-ins named outright.
    for (const char* environment : {"", "SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=dummy"}) {
        EngineRun run = tree.Run("", environment);
        // A missing display ends with status 1, while the drivers that cannot start in the test
        // above end with 0.
        EXPECT_EQ(run.status, 1) << environment;
        EXPECT_EQ(run.errors, std::string(NoDisplay) + "\n") << environment;
    }
}

TEST(StartupPaths, InputThatCannotStartEndsStartUp) {
    EngineTree tree("input-fails", TreeLayout::Bare());
    tree.WriteFile("engine.ini", "[Video]\nDriver=headless.so\n[Input]\nJoystick=1\n");
    EngineRun run = tree.Run("", "TALVEX_CAPTURE_DIR='" + tree.Root() + "'");
    EXPECT_EQ(run.status, 0);
    // Input's own message (no joystick here) comes first, then start-up's.
    const std::string last = "Error: Could not initialize input subsystem\n";
    // Must stop the test when the text is too short: the subtraction below is unsigned and would
    // wrap to a huge position.
    ASSERT_GE(run.errors.size(), last.size());
    EXPECT_EQ(run.errors.substr(run.errors.size() - last.size()), last);
    EXPECT_FALSE(tree.Exists("frame-000001.png")); // the launcher never ran
}

TEST(StartupPaths, NoSoundCardGivesOneLineInsteadOfTheSoundLibrarysOwn) {
    EngineTree tree("no-sound-card", TreeLayout::Bare());
    Shell("mkdir -p '" + tree.Path("games/quiet/scripts") + "'");
    tree.CopyTestGame("quiet");
    // An empty ALSA configuration knows no card, whatever the machine has.
    tree.WriteFile("alsa.conf", "");
    // The space at the end separates this assignment from the one each case appends.
    const std::string noCard = "ALSA_CONFIG_PATH='" + tree.Path("alsa.conf") + "' ";
    struct Case {
        const char* output;
        const char* environment;
    };
    const Case cases[] = {
        {"2", ""},                     // ALSA directly
        {"1", "SDL_AUDIODRIVER=alsa"}, // SDL's choice, which is ALSA
    };
    for (const Case& c : cases) {
        // The extra text opens a section of its own, since what WriteEngineIni puts before it
        // belongs to [Video].
        tree.WriteEngineIni("headless.so", std::string("[Audio]\nOutputDriver=") + c.output + "\n");
        EngineRun run = tree.Run("-game quiet", noCard + c.environment);
        EXPECT_EQ(run.status, 0) << c.output;
        const std::string& errors = run.errors;
        EXPECT_EQ(errors.rfind("no sound output: ", 0), 0u) << errors;
        // The first line break must also be the last character. Empty output would satisfy this,
        // as both sides wrap to the same value, but the prefix check above already refuses it.
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
        EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
    }
}

// Started from a folder that is no run tree (build/dist/engine from the
// source tree), the engine works in its own folder, and its usage says so.
TEST(StartupPaths, StartedFromAnotherFolderWorksInItsOwn) {
    EngineTree tree("elsewhere");
    tree.CopyTestGame("hello");
    const std::string parent = std::filesystem::path(tree.Root()).parent_path().string();
    // The parent must not look like a run tree, or the engine would stay there and the test would
    // prove nothing.
    ASSERT_FALSE(std::filesystem::exists(parent + "/system"));

    EngineLaunch launch = tree.Launch("-game hello");
    launch.directory = parent;
    launch.input = tree.Path("keys.txt");
    EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "scripts/main.js:1: hello\n");

    // The same launch is used again, so the current directory is still the parent; the paths in
    // the usage must name the tree all the same.
    launch.arguments = "--help";
    run = RunEngine(launch);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Started from a folder without system/, the engine works in its own"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(tree.Path("system/video/")), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(tree.Path("games/")), std::string::npos) << run.output;
}

// --version alone prints the version; the usage names the program as it
// was called (a link named otherwise, as the installed talvex is).
TEST(StartupPaths, VersionAndTheNameItWasCalledBy) {
    // The tree has no engine.ini, so going on to a normal start would print the message about the
    // missing configuration, and the empty error output rules that out.
    EngineTree tree("version", TreeLayout::Bare());
    EngineRun run = tree.Run("--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("Talvex ") + TALVEX_VERSION + "\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(tree.Exists("engine.ini")) << "nothing else ran";

    // A relative link target is resolved from the link's own folder, so this finds the tree's
    // engine wherever the shell runs.
    Shell("ln -s engine '" + tree.Path("play-it") + "'");
    EngineLaunch launch = tree.Launch("--help");
    launch.engine = tree.Path("play-it");
    run = RunEngine(launch);
    EXPECT_EQ(
        run.output.rfind("Usage: play-it [-game DIRECTORY] [-dev]\n       play-it --version\n", 0),
        0u)
        << run.output;
}
