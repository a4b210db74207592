#include "support/EngineTree.h"

#include "support/Scratch.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

EngineTree::EngineTree(const std::string& name) {
    fs::path root = fs::path(ScratchRoot()) / "game" / name;
    fs::remove_all(root);
    fs::create_directories(root / "games");
    fs::path dist(TALVEX_DIST_DIR);
    PlaceEngine((root / "engine").string());
    fs::permissions(root / "engine", fs::perms::owner_all, fs::perm_options::add);
    fs::copy(dist / "system", root / "system", fs::copy_options::recursive);
    root_ = root.string();
    WriteFile("engine.ini", "[Video]\nDriver=headless.so\nDefaultWidth=320\nDefaultHeight=240\n");
    // Presses Enter now and then, long enough to dismiss every message.
    std::string keys;
    for (int time = 100; time < 20000; time += 100)
        keys += std::to_string(time) + " press ENTER\n";
    WriteFile("keys.txt", keys);
}

void EngineTree::WriteFile(const std::string& path, const std::string& bytes) {
    fs::path full = fs::path(root_) / path;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

void EngineTree::WriteGame(const std::string& directory,
                           const std::map<std::string, std::string>& files) {
    fs::create_directories(fs::path(root_) / "games" / directory);
    for (const auto& [path, bytes] : files)
        WriteFile("games/" + directory + "/" + path, bytes);
}

std::string EngineTree::ReadFile(const std::string& path) const {
    std::ifstream in(fs::path(root_) / path, std::ios::binary);
    if (!in)
        return "<none>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool EngineTree::Exists(const std::string& path) const {
    return fs::exists(fs::path(root_) / path);
}

EngineRun EngineTree::RunUntilSignal(const std::string& arguments, const std::string& signal,
                                     int seconds) {
    EngineLaunch launch;
    launch.directory = root_;
    launch.arguments = arguments;
    launch.input = "keys.txt";
    for (const auto& [name, number] :
         {std::pair{"TERM", SIGTERM}, {"HUP", SIGHUP}, {"INT", SIGINT}})
        if (signal == name)
            launch.signal = number;
    launch.signalAfterSeconds = seconds;
    return RunEngine(launch);
}

EngineRun EngineTree::Run(const std::string& arguments, const std::string& environment) {
    EngineLaunch launch;
    launch.directory = root_;
    launch.arguments = arguments;
    launch.environment = environment;
    launch.input = "keys.txt";
    return RunEngine(launch);
}

bool EngineTree::PngSize(const std::string& path, int& width, int& height) const {
    std::string bytes = ReadFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return false;
    auto be32 = [&](size_t at) {
        return int(static_cast<unsigned char>(bytes[at])) << 24 |
               int(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               int(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               int(static_cast<unsigned char>(bytes[at + 3]));
    };
    width = be32(16);
    height = be32(20);
    return true;
}
