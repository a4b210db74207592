#pragma once
// Writes .tpk package archives: a 64-byte header, the directory of members
// with their game-relative names, then every member's bytes, uncompressed.
// Also reads a package's directory back, for listing and unpacking.
#include "common/Result.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace talvex {

struct PackageMember {
    std::string name;       // game-relative, with '/' separators
    std::string sourcePath; // where the bytes come from when packing
    uint64_t size = 0;      // bytes; the source must still hold them when written
    uint64_t offset = 0;    // position in the package, filled in by the writer
};

// Lays out the directory (offsets) and writes header, directory and the
// members' bytes copied from their source files. False when a member's
// source cannot be read in full, when the package would not fit the
// format's 32-bit sizes and offsets, or on a write error; the failure then
// says what went wrong.
Result<void> WritePackage(std::FILE* out, std::vector<PackageMember>& members);

// Reads the directory of a package. Checks the magic and that every entry
// and member lies within the file's `fileSize` bytes.
Result<std::vector<PackageMember>> ReadPackageDirectory(std::FILE* in, uint64_t fileSize);

} // namespace talvex
