// The engine program's entry point. The shell has split the command line;
// the program's own path replaces argv[0] so it is always a full path.
#include "platform/Process.h"
#include "startup/RunEngine.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string program = talvex::platform::ProgramPath();
    // The name it was called by, for its usage (talvex when installed).
    std::string calledAs = argc > 0 ? argv[0] : "engine";
    calledAs = calledAs.substr(calledAs.find_last_of('/') + 1);
    std::vector<char*> arguments(argv, argv + argc);
    if (!program.empty() && !arguments.empty())
        arguments[0] = &program[0];
    arguments.push_back(nullptr);
    return talvex::startup::RunEngine(argc, arguments.data(), calledAs);
}
