#pragma once
// A program the test starts and ends: run in a folder, with an environment
// made before the fork, its output in files; ended by its pid with this object.
#include "support/ChildEnvironment.h"

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace talvex::test {

class ChildProcess {
public:
    ChildProcess(const std::string& directory, std::vector<std::string> arguments,
                 ChildEnvironment environment, const std::string& output)
        : arguments_(std::move(arguments)), environment_(std::move(environment)) {
        std::vector<char*> argv;
        for (std::string& argument : arguments_)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        char* const* envp = environment_.Pointers();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int null = open("/dev/null", O_RDONLY);
            if (out < 0 || null < 0 || chdir(directory.c_str()) != 0)
                _exit(126);
            dup2(null, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            execvpe(argv[0], argv.data(), envp);
            _exit(127);
        }
    }
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // True while the program runs; `status` gets its wait status once it ended.
    bool Running() {
        if (pid_ <= 0)
            return false;
        if (waitpid(pid_, &status_, WNOHANG) == pid_)
            pid_ = -1;
        return pid_ > 0;
    }
    int Status() const { return status_; }
    // The program's process id while it runs, -1 after.
    pid_t Pid() const { return pid_; }

    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        for (int attempt = 0; attempt < 100 && Running(); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
    }

private:
    std::vector<std::string> arguments_;
    ChildEnvironment environment_;
    pid_t pid_ = -1;
    int status_ = 0;
};

} // namespace talvex::test
