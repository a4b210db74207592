#pragma once
// Processes and the program's own location.
#include <string>

namespace talvex::platform {

// Starts `program` (a path, resolved against the current directory, never
// searched for) with no arguments, the same standard handles and
// environment, and waits for it to end, checking every 100 ms. False when
// it cannot be started.
bool RunProgramAndWait(const std::string& program);

// The full path of the running program file; empty if it cannot be read.
std::string ProgramPath();
// ProgramPath() up to its last '/' (without it).
std::string ProgramDirectory();

} // namespace talvex::platform
