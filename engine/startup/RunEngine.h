#pragma once
// The engine program's start-up, run and shutdown.

// `argv[0]` is the program's path, the rest its arguments. Returns 0.
int RunEngine(int argc, char** argv);
