/*
 * Builds the folder a test runs the engine in, changes and inspects its files, and starts runs
 * from it. The constructor clears what an earlier tree of the same name left, then fills the new
 * one from the layout; later writes add to it or replace files. Paths are resolved against root_,
 * apart from those for the sibling folder Outside(). The constructor also decides keys_, which
 * Launch reads to choose whether a run plays keys.txt; Run and RunUntilSignal both build on
 * Launch.
 */
#include "support/EngineTree.h"

#include "common/FileHandle.h"
#include "support/Scratch.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace talvex::test {

namespace fs = std::filesystem;

namespace {

// What the player leaves in a run tree by playing in it: a game's saves,
// and the list of the source tree's own game folders (their games).
bool IsPlayersOwn(const fs::path& relative) {
    return relative == "save" || relative == "game-folders.txt";
}

// A folder of the build's run tree as the build made it, without what the
// player added to it.
void CopyShipped(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    // The iterator is written out because the loop needs its depth() and
    // disable_recursion_pending(), which a range-for entry does not offer.
    for (auto entry = fs::recursive_directory_iterator(from);
         entry != fs::recursive_directory_iterator(); ++entry) {
        const fs::path relative = fs::relative(entry->path(), from);
        // Only the top level is filtered: `save` is skipped, while `data/save` is copied.
        if (entry.depth() == 0 && IsPlayersOwn(relative)) {
            // Without this the walk would still enter the skipped folder and copy its files, which
            // are at depth 1 and pass the test above.
            entry.disable_recursion_pending();
            continue;
        }
        // The walk gives a folder before its contents, so the parent of each copied file already
        // exists.
        if (entry->is_directory())
            fs::create_directories(to / relative);
        else
            fs::copy(entry->path(), to / relative, fs::copy_options::copy_symlinks);
    }
}

} // namespace

std::string EngineTree::RootFor(const std::string& name) {
    return ScratchRoot() + "/runs/" + name;
}

EngineTree::EngineTree(const std::string& name, const TreeLayout& layout) : root_(RootFor(name)) {
    fs::path root(root_);
    RemoveScratch(root_);
    RemoveScratch(Outside());
    // Making games/ also makes the root itself, which PlaceEngine needs before it can link the
    // engine there.
    fs::create_directories(root / "games");
    fs::path dist(layout.shippedFrom);
    PlaceEngine((root / "engine").string());
    // Adds the owner's bits and keeps the others. When the engine is a hard link, the build's file
    // shares this mode.
    fs::permissions(root / "engine", fs::perms::owner_all, fs::perm_options::add);
    if (layout.systemFiles) {
        CopyShipped(dist / "system", root / "system");
    } else {
        fs::create_directories(root / "system" / "video");
        for (const char* driver : {"headless.so", "software.so"})
            fs::create_symlink(dist / "system" / "video" / driver,
                               root / "system" / "video" / driver);
    }
    for (const std::string& game : layout.shippedGames)
        CopyShipped(dist / "games" / game, root / "games" / game);
    if (!layout.engineIni.empty())
        WriteFile("engine.ini", layout.engineIni);
    if (layout.pressEnterUntil > 0) {
        // Long enough to dismiss every message the game shows.
        std::string keys;
        // The end is exclusive: for 20000 the presses run from 100 to 19900, 199 in all.
        for (int time = 100; time < layout.pressEnterUntil; time += 100)
            keys += std::to_string(time) + " press ENTER\n";
        WriteFile("keys.txt", keys);
        keys_ = true;
    }
}

// `path` must be relative, since joining an absolute one would drop root_. An existing file is
// replaced whole. The temporary stream closes at the end of its statement, before the mode is set
// to 0755; without `executable` the mode is left alone.
void EngineTree::WriteFile(const std::string& path, const std::string& bytes, bool executable) {
    fs::path full = fs::path(root_) / path;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    if (executable)
        fs::permissions(full, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
}

void EngineTree::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

void EngineTree::WriteGame(const std::string& directory,
                           const std::map<std::string, std::string>& files) {
    // Made here so that a game with an empty `files` still gets its folder.
    fs::create_directories(fs::path(root_) / "games" / directory);
    for (const auto& [path, bytes] : files)
        WriteFile("games/" + directory + "/" + path, bytes);
}

void EngineTree::CopyTestGame(const std::string& game, const std::string& path) {
    const fs::path from = fs::path(TALVEX_TEST_GAMES_DIR) / game;
    // A failed ASSERT returns from this function only; the calling test goes on unless it checks
    // for the failure itself.
    ASSERT_TRUE(fs::is_directory(from)) << "no test game " << from;
    const fs::path to = fs::path(root_) / (path.empty() ? "games/" + game : path);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void EngineTree::WriteEngineIni(const std::string& driver, const std::string& extraVideo) {
    // This replaces the engine.ini of the layout, so its default width and height are gone unless
    // `extraVideo` gives them again.
    WriteFile("engine.ini", "[Video]\nDriver=" + driver + "\n" + extraVideo);
}

void EngineTree::WriteSystem(const std::string& systemIni,
                             const std::map<std::string, std::vector<uint8_t>>& files) {
    WriteFile("system/system.ini", systemIni);
    for (const auto& [name, bytes] : files)
        WriteFile("system/" + name, bytes);
}

void EngineTree::WriteOutside(const std::string& path, const std::string& bytes) {
    fs::path full = fs::path(Outside()) / path;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

std::string EngineTree::ReadFile(const std::string& path) const {
    std::ifstream in(fs::path(root_) / path, std::ios::binary);
    // The marker keeps a missing file apart from an empty one, which reads as "".
    if (!in)
        return "<none>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool EngineTree::Exists(const std::string& path) const {
    return fs::exists(fs::path(root_) / path);
}

std::vector<std::string> EngineTree::Files() const {
    std::vector<std::string> files;
    for (const fs::path& dir : {fs::path(root_), fs::path(Outside())}) {
        // The outside folder exists only after a WriteOutside, and the iterator would throw on a
        // missing one.
        if (!fs::exists(dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file())
                files.push_back(dir == fs::path(Outside())
                                    ? "<outside>/" + entry.path().filename().string()
                                    : fs::relative(entry.path(), root_).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool EngineTree::PngSize(const std::string& path, int& width, int& height) const {
    std::string bytes = ReadFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return false;
    // Big-endian: the bytes 00 00 01 40 give 256 + 64 = 320. The unsigned casts keep bytes from
    // 0x80 up from turning negative and spoiling the other bits.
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

std::vector<std::string> EngineTree::FrameFiles(const std::string& folder) const {
    std::vector<std::string> frames;
    std::error_code unreadable;
    // A folder that cannot be opened sets the error code and gives an end iterator, so the result
    // is an empty list.
    for (const auto& entry : fs::directory_iterator(fs::path(root_) / folder, unreadable))
        if (entry.path().filename().string().rfind("frame-", 0) == 0)
            frames.push_back(folder + "/" + entry.path().filename().string());
    // The order is that of text, so it matches the capture order only where the numbers have equal
    // width.
    std::sort(frames.begin(), frames.end());
    return frames;
}

bool EngineTree::ReadFrame(const std::string& path, Surface& frame) const {
    FilePtr file(std::fopen(Path(path).c_str(), "rb"));
    return file && frame.Load(file.get());
}

EngineLaunch EngineTree::Launch(const std::string& arguments,
                                const std::string& environment) const {
    EngineLaunch launch;
    launch.directory = root_;
    launch.engine = Path("engine");
    launch.arguments = arguments;
    launch.environment = environment;
    launch.stdoutPath = Path("stdout.txt");
    launch.stderrPath = Path("stderr.txt");
    if (keys_)
        launch.input = "keys.txt";
    return launch;
}

EngineRun EngineTree::Run(const std::string& arguments, const std::string& environment) const {
    return RunEngine(Launch(arguments, environment));
}

EngineRun EngineTree::RunUntilSignal(const std::string& arguments, const std::string& signal,
                                     int seconds) const {
    // A name other than these three leaves `signal` at 0, which RunEngine takes as no signal. With
    // "TERM" and 2 seconds, SIGTERM goes out at 2 s and the kill follows at 7 s.
    EngineLaunch launch = Launch(arguments);
    for (const auto& [name, number] :
         {std::pair{"TERM", SIGTERM}, {"HUP", SIGHUP}, {"INT", SIGINT}})
        if (signal == name)
            launch.signal = number;
    launch.signalAfterSeconds = seconds;
    return RunEngine(launch);
}

void Shell(const std::string& command) {
    // std::system gives a wait status, not the plain exit code: on Linux a command that exits with
    // 1 shows as 256 in the failure.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace talvex::test
