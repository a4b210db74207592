#pragma once
// The scratch folder of the running test. CTest runs every case in a process
// of its own and several at once, so each case that runs alone gets a folder
// of its own below the program's; a whole program run by hand uses the
// program's folder itself.
#include <string>

// "/<case>" when this process runs exactly one test case, else "".
std::string CaseFolderSuffix();

// TALVEX_TEST_TMP is each test program's own folder.
#ifdef TALVEX_TEST_TMP
inline std::string ScratchRoot() {
    static const std::string folder = std::string(TALVEX_TEST_TMP) + CaseFolderSuffix();
    return folder;
}
#endif
