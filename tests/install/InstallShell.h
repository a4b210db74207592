#pragma once
// Shell commands and scratch folders for the tests that install the engine,
// pack bundles and play them the way a player does.
#include "support/FileContents.h"
#include "support/Scratch.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace talvex::test {

// Runs a shell command; its exit code, with standard output and error in `output`.
inline int Shell(const std::string& command, std::string* output = nullptr) {
    const std::filesystem::path capture = std::filesystem::path(ScratchRoot()) / "shell-output.txt";
    std::filesystem::create_directories(capture.parent_path());
    int status =
        std::system(("(" + command + ") >'" + capture.string() + "' 2>&1 </dev/null").c_str());
    if (output)
        *output = ReadText(capture);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An empty scratch folder of this name.
inline std::filesystem::path Scratch(const std::string& name) {
    std::filesystem::path root = std::filesystem::path(ScratchRoot()) / name;
    RemoveScratch(root.string());
    std::filesystem::create_directories(root);
    return root;
}

} // namespace talvex::test
