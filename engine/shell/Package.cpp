/*
 * Reads the directory of a .tpk package and gives out its members as ordinary FILE streams. Open
 * checks the header and gathers entries until one is cut short or reaches past the file's end.
 * Lookups then go through Find, and OpenFileRegion wraps a member's byte range in a custom stream
 * made with fopencookie. The package keeps one descriptor and each member stream its own copy, so
 * a stream can outlive the package.
 */
#include "shell/Package.h"

#include "common/FileDescriptor.h"
#include "shell/GameFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvex::shell {

namespace {

constexpr size_t HeaderSize = 64;
constexpr size_t EntryFieldsSize = 16;

// Built byte by byte, so it works at any alignment and host byte order: 01 02 00 00 gives 1 + 2 *
// 256 = 513.
uint32_t ReadLe32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// State of one member stream: its own descriptor, read with pread so that
// several streams over the same package never disturb each other.
struct Region {
    int fd = -1;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t position = 0;
};

ssize_t RegionRead(void* cookie, char* buffer, size_t length) {
    Region& region = *static_cast<Region*>(cookie);
    // A seek may have gone past the end, where the subtraction below would wrap round. With size
    // 10 and position 8, a request for 4096 bytes is cut to 2.
    if (region.position >= region.size)
        return 0;
    uint64_t left = region.size - region.position;
    if (length > left)
        length = static_cast<size_t>(left);
    ssize_t got;
    // A signal that interrupts the read before any byte arrives is no error, so the call is
    // repeated.
    do {
        got = pread(region.fd, buffer, length, static_cast<off_t>(region.offset + region.position));
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return -1;
    region.position += static_cast<uint64_t>(got);
    return got;
}

int RegionSeek(void* cookie, off64_t* position, int whence) {
    Region& region = *static_cast<Region*>(cookie);
    int64_t base;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<int64_t>(region.position);
        break;
    case SEEK_END:
        base = static_cast<int64_t>(region.size);
        break;
    default:
        errno = EINVAL;
        return -1;
    }
    // Only targets before the start are refused: with size 10, SEEK_END and -4 give 6, while
    // SEEK_END and 5 give 15, where the next read returns nothing.
    int64_t target = base + *position;
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    region.position = static_cast<uint64_t>(target);
    *position = target;
    return 0;
}

int RegionClose(void* cookie) {
    Region* region = static_cast<Region*>(cookie);
    int result = close(region->fd);
    delete region;
    return result;
}

} // namespace

FilePtr OpenFileRegion(int file, uint64_t offset, uint64_t size) {
    int fd = DuplicateDescriptor(file);
    if (fd < 0)
        return nullptr;
    auto region = std::make_unique<Region>();
    region->fd = fd;
    region->offset = offset;
    region->size = size;
    cookie_io_functions_t functions{};
    functions.read = RegionRead;
    functions.seek = RegionSeek;
    functions.close = RegionClose;
    FILE* stream = fopencookie(region.get(), "rb", functions);
    // Without a stream, the descriptor is closed by hand and unique_ptr frees the region; once
    // there is one, RegionClose does both.
    if (!stream) {
        close(fd);
        return nullptr;
    }
    region.release(); // the stream's close function owns it now
    return FilePtr(stream);
}

bool Package::Open(const std::string& path) {
    return Open(FileDescriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)));
}

bool Package::Open(FileDescriptor descriptor) {
    if (!descriptor.Valid())
        return false;
    // Copied before fdopen, because the stream takes over the original and closes it when this
    // method returns.
    FileDescriptor kept(DuplicateDescriptor(descriptor.Get()));
    FilePtr file(kept.Valid() ? fdopen(descriptor.Get(), "rb") : nullptr);
    if (!file)
        return false;
    descriptor.Release(); // the stream closes it
    struct stat info;
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const uint64_t fileSize = static_cast<uint64_t>(info.st_size);

    unsigned char header[HeaderSize];
    if (std::fread(header, 1, HeaderSize, file.get()) != HeaderSize ||
        std::memcmp(header, ".tpk", 4) != 0)
        return false;
    const uint32_t count = ReadLe32(header + 6);

    std::vector<Entry> entries;
    uint64_t position = HeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        unsigned char fields[EntryFieldsSize];
        if (std::fread(fields, 1, EntryFieldsSize, file.get()) != EntryFieldsSize)
            break;
        position += EntryFieldsSize;
        Entry entry;
        entry.nameLength = ReadLe32(fields);
        entry.unused = ReadLe32(fields + 4);
        entry.size = ReadLe32(fields + 8);
        entry.offset = ReadLe32(fields + 12);
        // Checked against the file before anything is allocated for it.
        if (entry.nameLength > fileSize - position)
            break;
        // Added in 64 bits; in 32, offset 0xFFFFFFF0 and size 0x20 would wrap to 0x10 and pass.
        if (uint64_t(entry.offset) + entry.size > fileSize)
            break;
        std::string name(entry.nameLength, '\0');
        if (entry.nameLength > 0 &&
            std::fread(&name[0], 1, entry.nameLength, file.get()) != entry.nameLength)
            break;
        position += entry.nameLength;
        // The name ends at its first zero byte, while nameLength and position keep the full stored
        // length.
        size_t zero = name.find('\0');
        if (zero != std::string::npos)
            name.resize(zero);
        entry.name = std::move(name);
        entries.push_back(std::move(entry));
    }

    // Members change only from here on, so an earlier return leaves a package that was already
    // open as it was. lastEntry_ goes back to 0 because the old index could lie beyond the new
    // list.
    entries_ = std::move(entries);
    open_ = true;
    // Member streams read this same file whatever happens to its name later.
    file_ = std::move(kept);
    lastEntry_ = 0;
    return true;
}

const Package::Entry* Package::Find(const std::string& name) const {
    if (!open_ || entries_.empty())
        return nullptr;
    // Asking for the size and then the stream of one member costs a single comparison the second
    // time. After a miss, lastEntry_ rests on the last entry, which is still a valid index.
    if (CompareNoCase(entries_[lastEntry_].name, name) == 0)
        return &entries_[lastEntry_];
    for (size_t i = 0; i < entries_.size(); ++i) {
        lastEntry_ = i;
        if (CompareNoCase(entries_[i].name, name) == 0)
            return &entries_[i];
    }
    return nullptr;
}

FilePtr Package::OpenMember(const std::string& name) const {
    const Entry* entry = Find(name);
    if (!entry)
        return nullptr;
    return OpenFileRegion(file_.Get(), entry->offset, entry->size);
}

// Zero also stands for an empty member; Contains tells the two apart.
uint32_t Package::MemberSize(const std::string& name) const {
    const Entry* entry = Find(name);
    return entry ? entry->size : 0;
}

} // namespace talvex::shell
