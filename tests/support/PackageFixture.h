#pragma once
// Builds .tpk package files for tests, including broken ones. Its member
// type is not the one of common/PackageWriter.h, which tests link too.
#include "support/ByteWriter.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace talvex::test {

struct PackageFixtureMember {
    std::string name;
    std::string data;
};

// Header, directory, then the members' data in order.
inline std::string MakePackage(const std::vector<PackageFixtureMember>& members) {
    std::string header(64, '\0');
    header.replace(0, 4, ".tpk");
    std::string count;
    Put32(count, static_cast<uint32_t>(members.size()));
    header.replace(6, 4, count);
    size_t directorySize = 0;
    for (const auto& member : members)
        directorySize += 16 + member.name.size();
    std::string directory, data;
    uint32_t offset = static_cast<uint32_t>(64 + directorySize);
    for (const auto& member : members) {
        Put32(directory, static_cast<uint32_t>(member.name.size()));
        Put32(directory, 0);
        Put32(directory, static_cast<uint32_t>(member.data.size()));
        Put32(directory, offset);
        directory += member.name;
        data += member.data;
        offset += static_cast<uint32_t>(member.data.size());
    }
    return header + directory + data;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace talvex::test
