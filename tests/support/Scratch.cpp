#include "support/Scratch.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace talvex::test {

namespace {

// "/<case>" when this process runs exactly one test case, else "".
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

// The program's folder below tests/: test programs are named test_<folder>.
std::string ProgramFolder() {
    std::string name = program_invocation_short_name;
    const std::string prefix = "test_";
    return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}

} // namespace

std::string ScratchRoot() {
    static const std::string folder =
        std::string(TALVEX_TEST_TMP_ROOT) + "/" + ProgramFolder() + CaseFolderSuffix();
    return folder;
}

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

void RemoveScratch(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::perms writable = fs::perms::owner_all;
    if (fs::is_directory(fs::symlink_status(path, error))) {
        fs::permissions(path, writable, fs::perm_options::add, error);
        for (auto entry = fs::recursive_directory_iterator(path, error);
             entry != fs::recursive_directory_iterator(); entry.increment(error)) {
            if (entry->is_directory(error) && !entry->is_symlink(error))
                fs::permissions(entry->path(), writable, fs::perm_options::add, error);
        }
    }
    fs::remove_all(path, error);
}

} // namespace talvex::test
