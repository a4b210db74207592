// The test fixtures the benchmarks borrow write their files below the
// scratch root; for the benchmark program that is its own folder in the
// build tree (the test programs' version picks a folder per test case).
#include "support/Scratch.h"

namespace talvex::test {

std::string ScratchRoot() {
    return TALVEX_BENCH_TMP;
}

} // namespace talvex::test
