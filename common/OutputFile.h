#pragma once
// Writes a file so that it appears complete or not at all: the bytes go to
// a temporary file beside the target, which is renamed over the target only
// after everything was written and flushed. A failure removes the temporary
// file and leaves any earlier file at the target untouched.
#include "common/FileHandle.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile(); // removes the temporary file unless Commit succeeded
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file; false when the target's directory does not
    // take new files.
    bool Open(const std::string& path);
    std::FILE* Stream() { return file_.get(); }
    bool Write(const void* data, size_t size);
    // Flushes, closes and renames over the target.
    bool Commit();

private:
    void Discard();

    std::string path_;
    std::string temporaryPath_;
    FilePtr file_;
    bool failed_ = false;
};

// The whole file in one go.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);

// For writers that take a path: `write` is given a fresh temporary file's
// path beside `path`, and what it wrote is renamed over `path` only when
// it reports success; otherwise the temporary file is removed.
bool WriteThroughTemporary(const std::string& path,
                           const std::function<bool(const std::string&)>& write);
