#pragma once
// A .tpk package archive: its directory, read once, and streams over its
// members. Each member stream covers exactly the member's bytes, with
// positions counted from the member's first byte.
#include "common/FileDescriptor.h"
#include "common/FileHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::shell {

class Package {
public:
    struct Entry {
        uint32_t nameLength = 0;
        uint32_t unused = 0;
        uint32_t size = 0;
        uint32_t offset = 0;
        std::string name;
    };

    // Reads the directory. False (and no change) when the file cannot be
    // opened or is no package. A directory that is cut short, or whose next
    // entry cannot be right for this file (a name, offset or size beyond the
    // file's end), ends at the last whole entry before it.
    bool Open(const std::string& path);
    // The same for a file already open for reading.
    bool Open(FileDescriptor file);
    bool IsOpen() const { return open_; }

    // A read-only stream over the member, or null.
    FilePtr OpenMember(const std::string& name) const;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    // The member's size from the directory, or 0.
    uint32_t MemberSize(const std::string& name) const;

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    // The entry examined last is checked first, then every entry in order;
    // each one compared becomes the last examined.
    const Entry* Find(const std::string& name) const;

    bool open_ = false;
    FileDescriptor file_;
    mutable size_t lastEntry_ = 0;
    std::vector<Entry> entries_;
};

// A read-only stream over [offset, offset + size) of the open file `file`
// (its own copy of the descriptor, read with pread); seeks and positions are
// relative to `offset`, reads end at the region's end. Null when the
// descriptor cannot be copied.
FilePtr OpenFileRegion(int file, uint64_t offset, uint64_t size);

} // namespace talvex::shell
