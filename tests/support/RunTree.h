#pragma once
// A scratch run tree for running the real engine program: a copy of the
// engine (so engine.ini is looked for beside it), the drivers of the build's
// run tree, and whatever files a test writes. Runs have no display, the
// dummy audio driver and the virtual clock.
#include "support/EngineProcess.h"
#include "support/Scratch.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>

class RunTree {
public:
    explicit RunTree(const std::string& name)
        : root_(std::string(ScratchRoot() + "/runs/") + name) {
        Shell("rm -rf '" + root_ + "' && mkdir -p '" + root_ + "/system/video' '" + root_ +
              "/games'");
        PlaceEngine(root_ + "/engine");
        for (const char* driver : {"headless.so", "software.so"})
            Shell("ln -s '" TALVEX_DIST_DIR "/system/video/" + std::string(driver) + "' '" + root_ +
                  "/system/video/" + driver + "'");
    }

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    void Write(const std::string& relative, const std::string& text, bool executable = false) {
        std::ofstream(Path(relative), std::ios::binary) << text;
        if (executable)
            chmod(Path(relative).c_str(), 0755);
    }

    void WriteEngineIni(const std::string& driver, const std::string& extraVideo = "") {
        Write("engine.ini", "[Video]\nDriver=" + driver + "\n" + extraVideo);
    }

    // Runs ./engine from `directory` (the tree's root by default) with extra
    // environment assignments ("NAME=value ...").
    EngineRun Run(const std::string& environment = "", const std::string& directory = "",
                  const std::string& arguments = "") {
        EngineLaunch launch;
        launch.directory = directory.empty() ? root_ : directory;
        launch.engine = root_ + "/engine";
        launch.arguments = arguments;
        launch.environment = environment;
        launch.stdoutPath = Path("stdout.txt");
        launch.stderrPath = Path("stderr.txt");
        return RunEngine(launch);
    }

    std::string Read(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool Exists(const std::string& relative) const {
        struct stat info;
        return stat(Path(relative).c_str(), &info) == 0;
    }

    static void Shell(const std::string& command) {
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

private:
    std::string root_;
};
