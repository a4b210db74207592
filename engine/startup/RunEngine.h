#pragma once
#include <string>

namespace talvex::startup {

// The engine program's start-up, run and shutdown.

// `argv[0]` is the program's path, the rest its arguments; `calledAs` is the
// name the program was started by, which its usage shows. Returns 0, or 1
// when a windowed driver finds no display or -game names no game.
int RunEngine(int argc, char** argv, const std::string& calledAs = "engine");

} // namespace talvex::startup
