// Saves that survive a crash: a process saves in a loop and is killed with
// SIGKILL at moments picked by a seeded generator; after every kill the save
// file must be absent (before the first save) or a complete document of one
// generation, never older than the one seen before. Once through the game
// object in a forked child, once through the real engine running a script.
#include "shell/Directories.h"
#include "shell/Game.h"
#include "support/EngineTree.h"
#include "support/FileContents.h"
#include "support/Scratch.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace talvex::platform;
using namespace talvex::shell;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

// Payload lines that differ for every generation, enough of them that
// writing takes a while: a cut-off or mixed document cannot pass for a
// whole one. Lines stay short of the reader's 511-character pieces.
constexpr int PayloadLines = 60;
std::string Payload(long generation, int line) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += std::to_string((generation * 7919 + line * 50 + i) % 10007) + ".";
    return text;
}

// The generation a complete save document holds, or -1 when the document
// is damaged: it must name its generation first and last, with the payload
// of that generation between.
long CompleteGeneration(const std::string& text) {
    IniFile doc;
    std::string path = ScratchRoot() + "/check.ini";
    std::ofstream(path, std::ios::binary) << text;
    if (!Load(doc, path))
        return -1;
    int first = -1, last = -2;
    GetInt(doc, "", "generation", first, -1);
    GetInt(doc, "", "end", last, -2);
    if (first < 0 || first != last)
        return -1;
    for (int line = 0; line < PayloadLines; ++line) {
        std::string payload;
        GetString(doc, "", "payload" + std::to_string(line), payload, 512, "");
        if (payload != Payload(first, line))
            return -1;
    }
    return first;
}

// Kills `child` after a delay from `random` (0 to 40 ms) and reaps it.
void KillSoon(pid_t child, std::mt19937& random) {
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

// Checks the save after a kill; returns its generation (or the last one
// when there is still none).
long CheckSave(const fs::path& save, long last, int round) {
    if (!fs::exists(save)) {
        EXPECT_EQ(last, -1) << "round " << round << ": the save disappeared";
        return last;
    }
    long generation = CompleteGeneration(ReadText(save));
    EXPECT_GE(generation, 0) << "round " << round << ": damaged save of " << fs::file_size(save)
                             << " bytes";
    EXPECT_GE(generation, last) << "round " << round << ": an older save came back";
    return generation < 0 ? last : generation;
}

TEST(CrashSave, GameSavesKilledAtRandomMomentsKeepOldOrNewDocument) {
    fs::path root = fs::path(ScratchRoot()) / "game";
    fs::remove_all(root);
    fs::create_directories(root);
    fs::path save = root / "save" / "slot.sav";
    std::mt19937 random(20261220);
    long last = -1;
    for (int round = 0; round < 40; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves generation after generation, each one more than found.
            if (!EnterDirectory(root.string()))
                _exit(2);
            SystemPaths paths;
            Game game(paths);
            for (;;) {
                auto file = game.OpenFile("slot.sav");
                int generation = 0;
                GetInt(file->document, "", "generation", generation, 0);
                ++generation;
                SetInt(file->document, "", "generation", generation);
                for (int line = 0; line < PayloadLines; ++line)
                    SetString(file->document, "", "payload" + std::to_string(line),
                              Payload(generation, line));
                SetInt(file->document, "", "end", generation);
                file->written = true;
                game.CloseFile(std::move(file));
            }
        }
        KillSoon(child, random);
        last = CheckSave(save, last, round);
    }
    EXPECT_GT(last, 0) << "no save was ever completed";
    std::printf("last generation saved: %ld\n", last);
}

TEST(CrashSave, EngineSavingFromAScriptKilledAtRandomMoments) {
    EngineTree tree("engine", TreeLayout().NoKeys().EngineIni("[Video]\nDriver=headless.so\n"));
    fs::path root = tree.Root();
    // tests/games/crash-saver saves generation after generation until killed.
    tree.CopyTestGame("crash-saver", "games/game");
    fs::path save = root / "games" / "game" / "save" / "slot.sav";
    std::mt19937 random(1220);
    long last = -1;
    for (int round = 0; round < 10; ++round) {
        EngineLaunch launch = tree.Launch("-game game");
        launch.stdoutPath = "/dev/null";
        pid_t child = StartEngine(launch);
        ASSERT_GE(child, 0);
        // Start-up and the first collections take a while; the kill comes
        // anywhere from then on. The first run lives until its first save
        // is on disk (or a minute has passed), so there is always a save
        // for the later kills to damage.
        if (round == 0) {
            for (int wait = 0; wait < 6000 && !fs::exists(save); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + random() % 1200));
        }
        KillSoon(child, random);
        last = CheckSave(save, last, round);
    }
    EXPECT_GT(last, 0) << "the script's saves never reached the disk";
    std::printf("last generation saved: %ld\n", last);
}

} // namespace
