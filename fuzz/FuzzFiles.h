#pragma once
// Hands the fuzzer's bytes to readers: as an in-memory stdio stream for
// readers that take a FILE*, or as a scratch file of this process for
// readers that take a path.
#include "common/FileHandle.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace talvex::fuzz {

// A stream over a copy of the bytes, positioned at the start. An empty
// input becomes an empty temporary file (memory streams need one byte).
inline FilePtr MemoryFile(const uint8_t* data, size_t size, std::string& storage) {
    if (size == 0)
        return FilePtr(std::tmpfile());
    storage.assign(reinterpret_cast<const char*>(data), size);
    return FilePtr(fmemopen(storage.data(), storage.size(), "rb"));
}

// Writes the bytes to a file named after this process and `suffix`, so
// parallel fuzzing jobs do not share it. Empty string on failure.
inline std::string ScratchFile(const uint8_t* data, size_t size, const std::string& suffix) {
    std::string path = "/tmp/talvex-fuzz-" + std::to_string(getpid()) + suffix;
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file || (size && std::fwrite(data, 1, size, file.get()) != size))
        return {};
    return path;
}

} // namespace talvex::fuzz
