#pragma once
// The steps the converting tools share around their own work: reading the
// input picture and writing the output file, each failure reported in the
// tools' one-line format.
#include "common/Result.h"
#include "common/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::tools {

// A PNG, BMP or PCX picture (found by its contents); a failure is "cannot
// be opened" or "not a picture that can be read".
Result<Surface> ReadPicture(const std::string& path);

// Writes `bytes` as the whole file at `path`: 0, or the failure
// "tool: path: cannot be written" and its exit status.
int WriteOutput(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace talvex::tools
