#pragma once
// The hand-over from start-up to the game launcher.

struct EnginePaths;

// Runs the launcher with the program's arguments and returns when the
// player leaves it. `paths` names the game folders and the save folder;
// `developmentMode` comes from engine.ini, and -dev on the command line
// turns it on too.
void RunLauncher(int argc, char** argv, const EnginePaths& paths, bool developmentMode);
