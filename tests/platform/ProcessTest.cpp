/*
 * Checks how the platform layer finds its own program, runs other programs, loads shared libraries
 * and prints message box text. The program test works in a scratch folder and makes it the current
 * directory of the whole process, which stays so afterwards. The message box test runs in a child
 * process, because it ends with an exit.
 */
#include "platform/Process.h"

#include "platform/SharedLibrary.h"
#include "platform/Window.h"
#include "support/Scratch.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace talvex::platform;
using namespace talvex::test;

TEST(Process, ProgramPathIsThisTestProgram) {
    std::string path = ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("test_platform"), std::string::npos);
    EXPECT_EQ(ProgramDirectory() + "/test_platform", path);
}

TEST(Process, RunsAProgramFromTheCurrentDirectoryAndWaits) {
    const std::string dir = ScratchRoot() + "/process";
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::ofstream("slow.sh") << "#!/bin/sh\nsleep 0.3\necho done > result.txt\n";
    chmod("slow.sh", 0755);
    // The script sleeps before it writes, so a call that returned early would find no result file
    // and `text` would stay empty.
    ASSERT_TRUE(RunProgramAndWait("slow.sh"));
    std::ifstream result("result.txt"); // written before the wait ended
    std::string text;
    std::getline(result, text);
    EXPECT_EQ(text, "done");
    EXPECT_FALSE(RunProgramAndWait("missing.exe"));
    std::ofstream("plain.txt") << "not executable\n";
    EXPECT_FALSE(RunProgramAndWait("plain.txt"));
    // A bare name is never looked for on the search path.
    EXPECT_FALSE(RunProgramAndWait("sh"));
}

TEST(Process, SharedLibrarySymbols) {
    SharedLibrary library;
    EXPECT_FALSE(library.Open(ScratchRoot() + "/no-such-library.so"));
    // Asking a library that failed to open for a symbol gives null.
    EXPECT_EQ(library.Symbol("InitVideoDriver"), nullptr);
    ASSERT_TRUE(library.Open(TALVEX_DIST_DIR "/system/video/headless.so"));
    EXPECT_NE(library.Symbol("InitVideoDriver"), nullptr);
    EXPECT_EQ(library.Symbol("NoSuchEntryPoint"), nullptr);
    library.Close();
    EXPECT_FALSE(library.IsOpen());
}

// The anchored pattern leaves no room for the title, so only the two text lines may be printed.
TEST(MessageBoxDeathTest, TextGoesToStandardErrorLineByLine) {
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            ShowMessageBox("Talvex", "first line\nsecond line");
            std::exit(0); // no display: returned at once as if OK was pressed
        },
        ::testing::ExitedWithCode(0), "^first line\nsecond line\n$");
}
