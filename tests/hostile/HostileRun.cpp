#include "HostileRun.h"

#include "support/ChildEnvironment.h"
#include "support/Scratch.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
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

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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

    std::string errors = root_ + "/stderr.txt";
    // Everything the child needs is made before the fork (see ChildEnvironment).
    ChildEnvironment environment;
    environment.Unset("DISPLAY")
        .Unset("WAYLAND_DISPLAY")
        .Set("TALVEX_CLOCK", "virtual")
        .Set("TALVEX_INPUT", "keys.txt")
        .Set("SDL_AUDIODRIVER", "dummy");
    char* const* envp = environment.Pointers();
    char engine[] = "engine", gameOption[] = "-game", gameName[] = "game";
    char* const argv[] = {engine, gameOption, gameName, nullptr};
    pid_t child = fork();
    if (child == 0) {
        if (chdir(root_.c_str()) != 0)
            _exit(126);
        int in = open("/dev/null", O_RDONLY);
        int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execve("./engine", argv, envp);
        _exit(127);
    }
    int raw = 0;
    rusage usage{};
    // A guard against hangs only: a passing run never comes near it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (wait4(child, &raw, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            result.hung = true;
            kill(child, SIGKILL);
            wait4(child, &raw, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        result.signal = WTERMSIG(raw);
    result.peakKilobytes = usage.ru_maxrss;
    result.errors = ReadAll(errors);
    CollectOpens(watcher, dirs, result.trapsOpened);
    close(watcher);
    return result;
}

void WriteScriptGame(HostileTree& tree, const std::string& body) {
    tree.WriteGameFile("game.inf", "name=Hostile\nscript=main.js\n");
    tree.WriteGameFile("scripts/main.js", "function game() {\n" + body + "\n}\n");
}
