#pragma once

namespace talvex::startup {

// The engine program's start-up, run and shutdown.

// `argv[0]` is the program's path, the rest its arguments. Returns 0, or 1
// when a windowed driver finds no display.
int RunEngine(int argc, char** argv);

} // namespace talvex::startup
