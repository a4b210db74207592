// The engine program's entry point. The shell has split the command line.
int RunEngine(int argc, char** argv);

int main(int argc, char** argv) { return RunEngine(argc, argv); }
