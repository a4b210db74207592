// placeholder
#include "bench/BenchTables.h"
void RunIdleChecks() {}
