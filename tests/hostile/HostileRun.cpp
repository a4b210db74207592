/*
 * Plants trap files around a game's folder, runs the engine and notes which traps were opened. The
 * inotify watches go on before the launch and the kernel queues events during the run, so reading
 * the queue afterwards is enough.
 */
#include "HostileRun.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

namespace talvex::test {

namespace fs = std::filesystem;

std::unique_ptr<EngineTree> MakeHostileTree(const std::string& name) {
    auto tree = std::make_unique<EngineTree>(name, TreeLayout().PressEnterUntil(600000));
    fs::create_directories(tree->Path("games/game"));
    for (const char* dir : {"", "games/"})
        tree->WriteFile(std::string(dir) + "outside.dat", "outside the game");
    tree->WriteOutside("outside.dat", "outside the game");
    return tree;
}

std::string AbsoluteTrap(const EngineTree& tree) {
    return tree.Outside() + "/outside.dat";
}

namespace {

// Labels of the trap files that were opened, from the queued events.
void CollectOpens(int watcher, const std::map<int, std::string>& dirs,
                  std::vector<std::string>& opened) {
    alignas(inotify_event) char buffer[8192];
    ssize_t got;
    // The descriptor is non-blocking, so an empty queue makes read return -1 and ends the loop
    // instead of waiting.
    while ((got = read(watcher, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            // len is 0 for an event on the watched folder itself; otherwise it counts the NUL
            // padding too, so the name is read as a C string.
            if (event->len > 0 && std::string(event->name) == "outside.dat")
                opened.push_back(dirs.at(event->wd));
            at += sizeof(inotify_event) + event->len;
        }
    }
}

} // namespace

HostileResult RunWatchingTraps(const EngineTree& tree, int limitSeconds) {
    HostileResult result;
    int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    std::map<int, std::string> dirs;
    // Watched folder, and how its trap is named in the result.
    const std::pair<std::string, std::string> watched[] = {
        {tree.Root(), "outside.dat"},
        {tree.Path("games"), "games/outside.dat"},
        {tree.Path("games/game"), "games/game/outside.dat"},
        {tree.Outside(), "<outside>/outside.dat"}};
    // A watch reports opens of entries directly in its folder, not deeper ones, so each folder
    // needs its own.
    for (const auto& [dir, label] : watched)
        dirs[inotify_add_watch(watcher, dir.c_str(), IN_OPEN)] = label;

    EngineLaunch launch = tree.Launch("-game game");
    // A guard against hangs only: a passing run never comes near it.
    launch.limitSeconds = limitSeconds;
    static_cast<EngineRun&>(result) = RunEngine(launch);
    CollectOpens(watcher, dirs, result.trapsOpened);
    close(watcher);
    return result;
}

} // namespace talvex::test
