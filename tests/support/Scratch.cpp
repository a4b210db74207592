#include "support/Scratch.h"

#include <gtest/gtest.h>

std::string CaseFolderSuffix() {
#ifdef GTEST_FLAG_GET
    const std::string filter = GTEST_FLAG_GET(filter);
#else
    const std::string filter = ::testing::GTEST_FLAG(filter);
#endif
    // A pattern or a list selects several cases that share the program's folder.
    if (filter.empty() || filter.find_first_of("*?:-") != std::string::npos)
        return "";
    std::string folder = filter;
    for (char& c : folder)
        if (c == '/')
            c = '_'; // parameterised cases: Prefix/Suite.Case/0
    return "/" + folder;
}
