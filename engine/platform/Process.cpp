/*
 * Starts a child program and blocks until it has ended, and finds the running executable through
 * Linux's /proc/self/exe.
 */
#include "platform/Process.h"

#include <cerrno>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace talvex::platform {

bool RunProgramAndWait(const std::string& program) {
    // A bare name would be searched for nowhere but here: keep it relative
    // to the current directory.
    std::string path = program.find('/') == std::string::npos ? "./" + program : program;
    // argv needs writable characters. The child sees the name as the caller gave it, without the
    // added `./`.
    std::vector<char> name(program.begin(), program.end());
    name.push_back('\0');
    char* argv[] = {name.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns its error number directly, and 0 means the child was started.
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(child, &status, WNOHANG);
        // waitpid gives 0 while the child runs. An interrupted call is tried again; any other
        // error ends the wait, as there is nothing left to wait for. The exit status is not
        // examined, so true says only that the program was started.
        if (done == child || (done < 0 && errno != EINTR))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::string ProgramPath() {
    std::vector<char> buffer(4096);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no NUL and cuts a long path silently, so a completely filled buffer counts as
    // failure: 4095 bytes is the longest path accepted.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
        return std::string();
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string ProgramDirectory() {
    std::string path = ProgramPath();
    size_t slash = path.rfind('/');
    // `/opt/game/run` gives `/opt/game`; an unreadable path gives the current directory.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace talvex::platform
