/*
 * Runs a built tool through the shell, with its output sent to two files that are read back once
 * it has ended, and gives the tests their scratch folders and simple file queries. The output
 * files are shared by the runs within one process, so runs must follow one another and not
 * overlap.
 */
#include "ToolRunner.h"

#include "support/Scratch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace talvex::test {

namespace fs = std::filesystem;

namespace {

// Single quotes keep the shell from interpreting anything inside them. A single quote itself
// cannot appear there, so it closes the string, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

} // namespace

ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args) {
    // one folder per test process, as ctest runs tests side by side
    std::string dir = ScratchRoot() + "/tool-output/" + std::to_string(getpid());
    fs::create_directories(dir);
    std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
    std::string command = Quote(std::string(TALVEX_DIST_DIR) + "/" + tool);
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    // The redirections empty both files at the start of each run, so nothing from an earlier tool
    // remains. Input from /dev/null gives a tool that reads it an immediate end instead of a wait.
    command += " >" + Quote(out) + " 2>" + Quote(err) + " </dev/null";
    int raw = std::system(command.c_str());
    ToolResult result;
    // The raw value is a wait status, not an exit code. If the shell did not exit normally the
    // result is -1, which no exit code can equal.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadText(out);
    result.err = ReadText(err);
    return result;
}

std::string ScratchDir(const std::string& name) {
    fs::path dir = fs::path(ScratchRoot()) / "tools" / name;
    // Clears what an earlier run left. The path holds no process number, so two tests using the
    // same name would delete each other's files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

bool FileExists(const std::string& path) {
    // True for folders as well; a link is followed, so one with no target counts as absent.
    return fs::exists(path);
}

std::vector<std::string> ListDir(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to be comparable. Subfolders
    // are listed by name but not entered.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace talvex::test
