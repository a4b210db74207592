#pragma once
// Writes a file so that it appears complete or not at all: the bytes go to
// a temporary file beside the target (`<target>.tmp-XXXXXX`), which takes
// the target's place only after every write, the flush, the sync to disk
// and the close succeeded; the folder is synced after the rename. Any
// failure removes the temporary file and leaves an earlier file at the
// target untouched. Every file the engine and the tools write goes through
// here.
#include "common/FileDescriptor.h"
#include "common/FileHandle.h"

#include <cstdio>
#include <string>
#include <vector>

namespace talvex {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile(); // removes the temporary file unless Commit succeeded
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file; false when the target's directory does not
    // take new files.
    bool Open(const std::string& path);
    // The same for the entry `name` of the open folder `folder`: the folder
    // is not looked up again by path, and a symbolic link at `name` is
    // replaced, never written through.
    bool Open(int folder, const std::string& name);
    // For writers that need a stream; a write error on it fails Commit.
    std::FILE* Stream() { return file_.get(); }
    bool Write(const void* data, size_t size);
    // Flushes, syncs, closes and renames over the target.
    bool Commit();
    // Flushes and closes, and gives the temporary file's name to an
    // OutputFileBatch (common/OutputFileBatch.h), which syncs it and puts it
    // in place with others; this object no longer removes it.
    bool CloseForBatch(std::string& temporaryName);
    // The system's error number for the first step that failed (0 if none),
    // for the caller's message.
    int Error() const { return error_; }

private:
    void Fail(int errorNumber);
    void Discard();
    // Flushes (and with `sync` syncs) and closes the temporary file.
    bool CloseStream(bool sync);

    FileDescriptor folder_;
    std::string name_;
    std::string temporaryName_;
    FilePtr file_;
    int error_ = 0;
};

// The whole file in one go.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace talvex
