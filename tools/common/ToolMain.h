#pragma once
// Every tool's main (ToolMain.cpp) calls its Run, which gives the exit status.
namespace talvex::tools {

int Run(int argc, char** argv);

} // namespace talvex::tools
