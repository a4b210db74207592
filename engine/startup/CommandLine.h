#pragma once
// Splitting a command line given as one text into arguments.
#include <string>
#include <vector>

namespace talvex::settings {
struct EnginePaths;
} // namespace talvex::settings

namespace talvex::startup {

// The arguments in `text` (what follows the program name): blanks separate
// them; an argument that opens with a double quote runs to the next double
// quote (or the end of the text) without the quotes; a quote inside an
// argument is an ordinary character. There is no escape character.
std::vector<std::string> SplitCommandLine(const std::string& text);

// True when the arguments ask for the usage (--help or -h anywhere but as
// the directory after -game).
bool AsksForHelp(int argc, char** argv);
// The engine's usage, under the name `program` it was called by: its
// options, its environment variables, and where it looks for engine.ini,
// the video drivers and the games; relative folders are shown below
// `workingDirectory`, the one the engine works in.
std::string EngineUsage(const settings::EnginePaths& paths, const std::string& workingDirectory,
                        const std::string& program = "engine");

} // namespace talvex::startup
