#pragma once
// The scratch folder of the running test: build/test-tmp/<program>, where
// <program> is the test program's folder below tests/. CTest runs every case
// in a process of its own and several at once, so a process that runs
// exactly one case works in <program>/<Suite.Case> instead; a whole program
// run by hand uses the program's folder itself.
#include <string>

namespace talvex::test {

std::string ScratchRoot();

// The running test case's name without its suite ("ClosingTheWindowWritesTheSavesFirst").
std::string TestName();

// Removes `path` and everything below it, first giving the owner back the
// right to change every folder in it (a test may have made one read-only),
// so a scratch folder never stops the next run or `make clean`.
void RemoveScratch(const std::string& path);

} // namespace talvex::test
