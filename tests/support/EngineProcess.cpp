/*
 * Starts the engine as a child process and turns its end into an EngineRun. StartEngine prepares
 * the environment, the shell command and the paths, then forks; the child redirects its standard
 * streams and executes the shell, which replaces itself with the engine. RunEngine polls that
 * child, sends the requested signal, and kills it when it passes a time or memory bound. The
 * output travels through files, which are read back only after the child has been waited for.
 */
#include "support/EngineProcess.h"

#include "support/ChildEnvironment.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace talvex::test {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string InDirectory(const std::string& directory, const std::string& path) {
    return !path.empty() && path[0] == '/' ? path : directory + "/" + path;
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. The inner #if is
// separate because a compiler without __has_feature could not parse the call in a shared
// condition.
constexpr bool AddressSpaceCanBeBounded = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSpaceCanBeBounded = false;
#else
constexpr bool AddressSpaceCanBeBounded = true;
#endif
#else
constexpr bool AddressSpaceCanBeBounded = true;
#endif

// The resident size of a running process in kB; 0 when it cannot be read.
long ResidentKilobytes(pid_t process) {
    std::ifstream statm("/proc/" + std::to_string(process) + "/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    // With 4096-byte pages, 500 resident pages give 500 * 4 = 2000 kB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

void PlaceEngine(const std::string& path) {
    const std::filesystem::path engine = std::filesystem::path(TALVEX_DIST_DIR) / "engine";
    std::error_code linked;
    // The error_code overload reports a failed link without throwing, so the copy gets its turn.
    // The copy does throw, for example when `path` already exists.
    std::filesystem::create_hard_link(engine, path, linked);
    if (linked)
        std::filesystem::copy_file(engine, path);
}

pid_t StartEngine(const EngineLaunch& launch) {
    // Everything the child needs is made before the fork (see ChildEnvironment).
    ChildEnvironment environment;
    environment.Unset("DISPLAY")
        .Unset("WAYLAND_DISPLAY")
        .Set("TALVEX_CLOCK", "virtual")
        .Set("SDL_AUDIODRIVER", "dummy")
        // A run that captures frames and never ends stops writing them there.
        .Set("TALVEX_CAPTURE_LIMIT", "3000");
    if (!launch.input.empty())
        environment.Set("TALVEX_INPUT", launch.input);
    char* const* envp = environment.Pointers();
    // The shell reads the test's words; exec leaves the engine itself as the child.
    std::string script = "exec ";
    // After `exec` the shell would take NAME=value for the program's name, so `env` applies the
    // assignments and then becomes the engine under the same process id. They come last and so
    // override the variables set above.
    if (!launch.environment.empty())
        script += "env " + launch.environment + " ";
    script += "'" + launch.engine + "' " + launch.arguments;
    std::string shell = "/bin/sh", option = "-c";
    char* const argv[] = {shell.data(), option.data(), script.data(), nullptr};
    const std::string outPath = InDirectory(launch.directory, launch.stdoutPath);
    const std::string errPath = InDirectory(launch.directory, launch.stderrPath);

    rlimit addressSpace{};
    const bool boundAddressSpace = AddressSpaceCanBeBounded && launch.addressSpaceKilobytes > 0;
    // Soft and hard limit are equal, so an unprivileged engine cannot raise its own bound. The
    // limit is set in the child and survives both execs.
    if (boundAddressSpace)
        addressSpace.rlim_cur = addressSpace.rlim_max =
            static_cast<rlim_t>(launch.addressSpaceKilobytes) * 1024;

    pid_t child = fork();
    // The child leaves only through execve or _exit: returning would run a second copy of the test
    // program, and exit would flush its inherited buffers. 126 marks a failed setup, 127 a shell
    // that could not be executed.
    if (child == 0) {
        if (chdir(launch.directory.c_str()) != 0)
            _exit(126);
        if (boundAddressSpace && setrlimit(RLIMIT_AS, &addressSpace) != 0)
            _exit(126);
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0)
            _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execve(argv[0], argv, envp);
        _exit(127);
    }
    return child;
}

EngineRun RunEngine(const EngineLaunch& launch) {
    const pid_t child = StartEngine(launch);
    EngineRun run;
    if (child < 0) {
        run.errors = "<the engine could not be started>";
        return run;
    }
    int raw = 0;
    rusage usage{};
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(launch.limitSeconds);
    const auto signalAt = start + std::chrono::seconds(launch.signalAfterSeconds);
    bool signalled = false;
    // With WNOHANG, wait4 gives 0 while the engine runs; once it has ended, the same call reaps it
    // and fills `raw` and `usage`.
    while (wait4(child, &raw, WNOHANG, &usage) == 0) {
        const auto now = Clock::now();
        if (launch.signal && !signalled && now >= signalAt) {
            kill(child, launch.signal);
            signalled = true;
        }
        // Once the signal is sent, only its five seconds count: with a signal after 10 s and a
        // limit of 120 s, the kill comes at 15 s.
        const bool overdue =
            signalled ? now >= signalAt + std::chrono::seconds(5) : now >= deadline;
        if (launch.residentLimitKilobytes > 0 &&
            ResidentKilobytes(child) > launch.residentLimitKilobytes) {
            run.tooLarge = true;
            kill(child, SIGKILL);
            // This wait blocks until the killed engine is reaped, so the status and peak memory
            // below are filled in here too.
            wait4(child, &raw, 0, &usage);
            break;
        }
        if (overdue) {
            run.hung = true;
            kill(child, SIGKILL);
            wait4(child, &raw, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(raw))
        run.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        run.signal = WTERMSIG(raw);
    run.peakKilobytes = usage.ru_maxrss;
    run.errors = ReadAll(InDirectory(launch.directory, launch.stderrPath));
    run.output = ReadAll(InDirectory(launch.directory, launch.stdoutPath));
    return run;
}

} // namespace talvex::test
