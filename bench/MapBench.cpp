// Map-engine benchmarks: not built yet (see docs/performance.md); the table
// says so, so a run never suggests they passed.
#include "bench/BenchTables.h"

#include <cstdio>

void RegisterMapBenchmarks() {}

void PrintMapTable() {
    std::printf("\nMap engine: skipped (RenderMapFrame/UpdateMap/Map::Load workloads not built "
                "in this version)\n");
}
