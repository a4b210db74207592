#pragma once
// Runs a staged tool with arguments and captures its output and exit code;
// reads and writes small files for the fixtures.
#include "support/FileContents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::test {

struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args);

// A fresh, empty scratch directory for one test.
std::string ScratchDir(const std::string& name);

bool FileExists(const std::string& path);
// Names of the files in a directory, sorted.
std::vector<std::string> ListDir(const std::string& path);

inline unsigned U16At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}
inline uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return U16At(b, at) | (static_cast<uint32_t>(U16At(b, at + 2)) << 16);
}

} // namespace talvex::test
