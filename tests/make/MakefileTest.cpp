// The top-level Makefile from the states a newcomer's machine gets into: a
// configure that failed and left its cache, a broken cache, packages that
// are missing. Each case runs the real Makefile and scripts with the real
// CMake in a scratch copy, on a tiny CMake project that stands in for
// Talvex; dpkg-query and apt-get are stand-ins, so nothing is installed or
// removed on the machine.
#include "support/Scratch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

// Fails its configure while `fail-configure` exists; its run tree has an
// "engine" (target talvex_dist), a test program is built only with the tests
// (BUILD_TESTING), and its tests pass.
const char* const StandInProject = R"(cmake_minimum_required(VERSION 3.16)
project(standin NONE)
if(EXISTS ${CMAKE_SOURCE_DIR}/fail-configure)
  message(FATAL_ERROR "configure fails, as the test asked")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/engine.in "#!/bin/sh\necho engine ran\n")
file(COPY ${CMAKE_BINARY_DIR}/engine.in DESTINATION ${CMAKE_BINARY_DIR}/dist
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(RENAME ${CMAKE_BINARY_DIR}/dist/engine.in ${CMAKE_BINARY_DIR}/dist/engine)
add_custom_target(stage ALL COMMAND ${CMAKE_COMMAND} -E touch staged)
add_custom_target(talvex_dist ALL COMMAND ${CMAKE_COMMAND} -E echo "run tree staged")
if(NOT DEFINED BUILD_TESTING OR BUILD_TESTING)
  add_custom_target(test_program ALL COMMAND ${CMAKE_COMMAND} -E echo "test program built")
endif()
enable_testing()
add_test(NAME passes COMMAND ${CMAKE_COMMAND} -E true)
)";

// The web build's stand-in (make web configures it with emcmake, after
// scripts/web-sources fetched the sources it builds).
const char* const StandInWebProject = R"(cmake_minimum_required(VERSION 3.16)
project(standin_web NONE)
add_custom_target(player ALL COMMAND ${CMAKE_COMMAND} -E echo "web player staged")
)";

// dpkg-query answers "not installed" for the packages listed in missing.txt;
// apt-get notes its arguments and installs by taking them off that list.
const char* const FakeDpkgQuery = R"(#!/bin/sh
for package; do :; done
if grep -qx "$package" "$SCRATCH/missing.txt" 2>/dev/null; then
  echo "unknown ok not-installed"
else
  echo "install ok installed"
fi
)";
const char* const FakeAptGet = R"(#!/bin/sh
echo "apt-get $*" >> "$SCRATCH/apt.log"
case "$*" in *install*)
  for package; do
    grep -vx -e "$package" "$SCRATCH/missing.txt" > "$SCRATCH/left.txt"
    mv "$SCRATCH/left.txt" "$SCRATCH/missing.txt"
  done ;;
esac
)";

struct MakeRun {
    int status = -1;
    std::string output;
};

class Scratch {
public:
    explicit Scratch(const std::string& name) : root_(fs::path(ScratchRoot()) / name) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "scripts");
        fs::create_directories(root_ / "fakebin");
        fs::path source(TALVEX_SOURCE_DIR);
        fs::copy_file(source / "Makefile", root_ / "Makefile");
        for (const char* script : {"install-deps", "configure"})
            fs::copy_file(source / "scripts" / script, root_ / "scripts" / script);
        Write("CMakeLists.txt", StandInProject);
        Write("web/CMakeLists.txt", StandInWebProject);
        Write("scripts/web-sources", "#!/bin/sh\nmkdir -p \"$1/src\"\n", true);
        Write("scripts/web-player", "#!/bin/sh\n", true);
        Write("fakebin/emcmake", "#!/bin/sh\nexec \"$@\"\n", true);
        Write("fakebin/dpkg-query", FakeDpkgQuery, true);
        Write("fakebin/apt-get", FakeAptGet, true);
        Write("fakebin/sudo", "#!/bin/sh\nexec \"$@\"\n", true);
    }

    void Write(const std::string& path, const std::string& text, bool executable = false) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << text;
        if (executable)
            fs::permissions(root_ / path, fs::perms::owner_all, fs::perm_options::add);
    }
    void Remove(const std::string& path) { fs::remove(root_ / path); }
    bool Exists(const std::string& path) const { return fs::exists(root_ / path); }
    std::string Read(const std::string& path) const {
        std::ifstream in(root_ / path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // `make ARGUMENTS` in the scratch copy, as from a shell of its own (the
    // make running this test must not lend it its job server).
    MakeRun Make(const std::string& arguments) {
        std::string command =
            "cd '" + root_.string() + "' && env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS SCRATCH='" +
            root_.string() + "' PATH='" + (root_ / "fakebin").string() +
            "':\"$PATH\" timeout 300 make " + arguments + " >make.txt 2>&1 </dev/null";
        int raw = std::system(command.c_str());
        MakeRun run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.output = Read("make.txt");
        return run;
    }

private:
    fs::path root_;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(Makefile, EveryTargetRecoversFromAFailedOrBrokenConfigure) {
    struct Case {
        const char* target;
        const char* shows; // in the output once it worked
    };
    const Case cases[] = {
        {"", "Built target stage"},
        {"build", "Built target stage"},
        {"run", "engine ran"},
        {"test", "100% tests passed"},
    };
    for (const Case& c : cases) {
        for (bool brokenCache : {false, true}) {
            std::string what =
                std::string("make ") + c.target +
                (brokenCache ? " after a broken cache" : " after a failed configure");
            Scratch scratch("recover");
            if (brokenCache) {
                scratch.Write("build/CMakeCache.txt", "this is not a CMake cache\n");
            } else {
                scratch.Write("fail-configure", "");
                MakeRun failed = scratch.Make("");
                ASSERT_NE(failed.status, 0) << failed.output;
                ASSERT_TRUE(Contains(failed.output, "configure fails, as the test asked"))
                    << failed.output;
                scratch.Remove("fail-configure");
            }
            MakeRun run = scratch.Make(c.target);
            EXPECT_EQ(run.status, 0) << what << "\n" << run.output;
            EXPECT_TRUE(Contains(run.output, c.shows)) << what << "\n" << run.output;
            // And once more from the configured folder.
            MakeRun again = scratch.Make(c.target);
            EXPECT_EQ(again.status, 0) << what << ", again\n" << again.output;
        }
    }
}

TEST(Makefile, PlainMakeWithoutThePackagesStopsWithOneLine) {
    Scratch scratch("missing-plain");
    scratch.Write("missing.txt", "cmake\nlibsdl2-dev\n");
    MakeRun run = scratch.Make("");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    for (const char* part : {"cmake libsdl2-dev", "'make deps'", "'make run'"})
        EXPECT_TRUE(Contains(run.output, part)) << part << " in " << run.output;
    EXPECT_FALSE(scratch.Exists("build")) << "nothing was configured";
    EXPECT_FALSE(scratch.Exists("apt.log")) << "nothing was installed";
}

TEST(Makefile, RunInstallsWhatIsMissingThenBuildsAndStarts) {
    Scratch scratch("missing-run");
    scratch.Write("missing.txt", "cmake\nlibsdl2-dev\n");
    MakeRun run = scratch.Make("run");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(scratch.Read("apt.log"),
                         "install -y -q --no-install-recommends cmake libsdl2-dev"))
        << scratch.Read("apt.log");
    EXPECT_TRUE(Contains(run.output, "engine ran")) << run.output;
}

// make run installs and builds only what playing needs; make test then
// installs the rest (the tests' packages) and builds the tests into the same
// folder. `file` is among what make run installs: make deb needs it.
TEST(Makefile, RunTakesOnlyWhatPlayingNeedsAndTestAddsTheRest) {
    Scratch scratch("run-then-test");
    scratch.Write("missing.txt", "cmake\nfile\nxvfb\nlibgtest-dev\n");
    MakeRun run = scratch.Make("run");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "engine ran")) << run.output;
    EXPECT_FALSE(Contains(run.output, "test program built")) << run.output;
    EXPECT_EQ(scratch.Read("apt.log"),
              "apt-get update -q\napt-get install -y -q --no-install-recommends cmake file\n");

    MakeRun test = scratch.Make("test");
    EXPECT_EQ(test.status, 0) << test.output;
    EXPECT_TRUE(Contains(test.output, "test program built")) << test.output;
    // The web player's tests need the web build, so make test builds it.
    EXPECT_TRUE(Contains(test.output, "web player staged")) << test.output;
    EXPECT_TRUE(Contains(test.output, "100% tests passed")) << test.output;
    EXPECT_TRUE(Contains(scratch.Read("apt.log"),
                         "apt-get install -y -q --no-install-recommends libgtest-dev xvfb\n"))
        << scratch.Read("apt.log");

    // Run again from the folder the tests were added to: still the run tree only.
    MakeRun again = scratch.Make("run");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(Contains(again.output, "engine ran")) << again.output;
    EXPECT_FALSE(Contains(again.output, "test program built")) << again.output;
    EXPECT_FALSE(Contains(again.output, "web player staged")) << again.output;

    // The sanitizer build runs no web player, so it never builds the web build.
    MakeRun sanitize = scratch.Make("test-sanitize");
    EXPECT_EQ(sanitize.status, 0) << sanitize.output;
    EXPECT_TRUE(Contains(sanitize.output, "100% tests passed")) << sanitize.output;
    EXPECT_FALSE(Contains(sanitize.output, "web player staged")) << sanitize.output;
}
