#pragma once
// The hand-over from start-up to the game launcher.

// Runs the launcher with the program's arguments and returns when the
// player leaves it. `developmentMode` comes from engine.ini; -dev on the
// command line turns it on too.
void RunLauncher(int argc, char** argv, bool developmentMode);
