#pragma once
// The launcher's entry, called by RunEngine once start-up has finished.
void RunLauncher(int argc, char** argv);
