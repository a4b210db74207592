/*
 * Builds a run folder for the engine program, starts the engine in it and turns the frame count a
 * game prints into a time per frame. MakeEngineTree has to come before StartEngine, which changes
 * into that folder and runs the copy of the engine there. The caller of StartEngine owns the new
 * process and must wait for it, while MicrosecondsPerFrame works on a ChildProcess its caller has
 * already started.
 */
#include "bench/BenchEngine.h"

#include "support/FileContents.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace talvex::bench {

namespace fs = std::filesystem;

fs::path DistDirectory() {
    const char* other = std::getenv("TALVEX_BENCH_DIST");
    // An empty variable counts as unset.
    return fs::path(other && *other ? other : TALVEX_DIST_DIR);
}

fs::path MakeEngineTree(const std::string& name, const std::string& iniExtra) {
    fs::path root = fs::path(TALVEX_BENCH_TMP) / name;
    fs::remove_all(root);
    fs::create_directories(root / "games");
    fs::path dist = DistDirectory();
    fs::copy_file(dist / "engine", root / "engine");
    fs::permissions(root / "engine", fs::perms::owner_all, fs::perm_options::add);
    fs::copy(dist / "system", root / "system", fs::copy_options::recursive);
    // iniExtra lands in the [Video] section unless it opens another one. The temporary stream
    // closes the file at the end of this statement.
    std::ofstream(root / "engine.ini") << "[Video]\nDriver=headless.so\n" << iniExtra;
    return root;
}

test::ChildEnvironment EngineEnvironment() {
    test::ChildEnvironment environment;
    environment.Unset("DISPLAY").Unset("WAYLAND_DISPLAY").Set("SDL_AUDIODRIVER", "dummy");
    return environment;
}

double MicrosecondsPerFrame(test::ChildProcess& engine, const fs::path& output,
                            const std::string& word, std::string& printed) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine.Stop();
    printed = test::ReadText(output);
    size_t line = printed.find(word + " ");
    double frames = 0, milliseconds = 0;
    if (line == std::string::npos ||
        std::sscanf(printed.c_str() + line + word.size(), " %lf %lf", &frames, &milliseconds) !=
            2 ||
        frames <= 0)
        return 0;
    // The line "scene 300 1500" gives 1500 * 1000 / 300 = 5000.
    return milliseconds * 1000 / frames;
}

pid_t StartEngine(const fs::path& root, const std::string& game) {
    // Unwritten output would otherwise be written twice, once by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    // Made before the fork: the child may only make async-signal-safe calls,
    // and the script benchmarks leave the script engine's threads running.
    test::ChildEnvironment environment = EngineEnvironment();
    char* const* envp = environment.Pointers();
    std::string engine = "./engine", gameOption = "-game", gameName = game;
    char* const argv[] = {engine.data(), gameOption.data(), gameName.data(), nullptr};
    pid_t pid = fork();
    // The parent leaves here, with the child's id or with -1 when fork failed; a failure further
    // down shows as exit code 127.
    if (pid != 0)
        return pid;
    // The folder comes first, as both output files and ./engine are relative to it. _exit does not
    // flush the stdio buffers copied from the parent.
    if (chdir(root.c_str()) != 0)
        _exit(127);
    int errors = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int output = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errors < 0 || output < 0 || dup2(errors, 2) < 0 || dup2(output, 1) < 0)
        _exit(127);
    execve("./engine", argv, envp);
    _exit(127);
}

} // namespace talvex::bench
