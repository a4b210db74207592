#include "HostileRun.h"

#include "support/EngineProcess.h"
#include "support/Scratch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

HostileTree::HostileTree(const std::string& name) {
    fs::path root = fs::path(ScratchRoot()) / name;
    fs::path outside = fs::path(ScratchRoot()) / (name + "-outside");
    fs::remove_all(root);
    fs::remove_all(outside);
    fs::create_directories(root / "games" / "game");
    fs::create_directories(outside);
    fs::path dist(TALVEX_DIST_DIR);
    // A link, not a copy: quick, and never a file open for writing that a
    // run started meanwhile could inherit (exec would fail with ETXTBSY).
    std::error_code linked;
    fs::create_hard_link(dist / "engine", root / "engine", linked);
    if (linked)
        fs::copy_file(dist / "engine", root / "engine");
    fs::copy(dist / "system", root / "system", fs::copy_options::recursive);
    root_ = root.string();
    outside_ = outside.string();
    WriteTreeFile("engine.ini",
                  "[Video]\nDriver=headless.so\nDefaultWidth=320\nDefaultHeight=240\n");
    std::string keys;
    for (int time = 100; time < 600000; time += 100)
        keys += std::to_string(time) + " press ENTER\n";
    WriteTreeFile("keys.txt", keys);
    for (const fs::path& dir : {root, root / "games", outside})
        std::ofstream(dir / "outside.dat", std::ios::binary) << "outside the game";
}

void HostileTree::WriteGameFile(const std::string& path, const std::string& bytes) {
    WriteTreeFile("games/game/" + path, bytes);
}

void HostileTree::WriteTreeFile(const std::string& path, const std::string& bytes) {
    fs::path full = fs::path(root_) / path;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

bool HostileTree::Exists(const std::string& path) const {
    return fs::exists(fs::path(root_) / path);
}

std::vector<std::string> HostileTree::Files() const {
    std::vector<std::string> files;
    for (const fs::path& dir : {fs::path(root_), fs::path(outside_)})
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file())
                files.push_back(dir == fs::path(outside_)
                                    ? "<outside>/" + entry.path().filename().string()
                                    : fs::relative(entry.path(), root_).string());
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

// Labels of the trap files that were opened, from the queued events.
void CollectOpens(int watcher, const std::map<int, std::string>& dirs,
                  std::vector<std::string>& opened) {
    alignas(inotify_event) char buffer[8192];
    ssize_t got;
    while ((got = read(watcher, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            if (event->len > 0 && std::string(event->name) == "outside.dat")
                opened.push_back(dirs.at(event->wd));
            at += sizeof(inotify_event) + event->len;
        }
    }
}

} // namespace

HostileResult HostileTree::Run(int limitSeconds) const {
    HostileResult result;
    int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    std::map<int, std::string> dirs;
    // Watched folder, and how its trap is named in the result.
    const std::pair<std::string, std::string> watched[] = {
        {root_, "outside.dat"},
        {root_ + "/games", "games/outside.dat"},
        {root_ + "/games/game", "games/game/outside.dat"},
        {outside_, "<outside>/outside.dat"}};
    for (const auto& [dir, label] : watched)
        dirs[inotify_add_watch(watcher, dir.c_str(), IN_OPEN)] = label;

    EngineLaunch launch;
    launch.directory = root_;
    launch.arguments = "-game game";
    launch.input = "keys.txt";
    // A guard against hangs only: a passing run never comes near it.
    launch.limitSeconds = limitSeconds;
    static_cast<EngineRun&>(result) = RunEngine(launch);
    CollectOpens(watcher, dirs, result.trapsOpened);
    close(watcher);
    return result;
}

void WriteScriptGame(HostileTree& tree, const std::string& body) {
    tree.WriteGameFile("game.inf", "name=Hostile\nscript=main.js\n");
    tree.WriteGameFile("scripts/main.js", "function game() {\n" + body + "\n}\n");
}
