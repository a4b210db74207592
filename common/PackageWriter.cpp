/*
 * Writes and reads a container made of a 64-byte header, a directory with 16 bytes and a name for
 * each member, and then the members' data end to end. WritePackage works out every offset from the
 * names and sizes before writing, stores it in the caller's members, and copies the sources in the
 * same order. ReadPackageDirectory walks the directory only, checking each length against the file
 * size, and leaves the data unread. Offsets count from the package's first byte.
 */
#include "common/PackageWriter.h"

#include "common/ByteWriter.h"
#include "common/FileHandle.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace talvex {

namespace {

constexpr size_t HeaderSize = 64;
constexpr size_t EntryHeaderSize = 16;
constexpr uint16_t PackageVersion = 1;

// What a failed write of the package says: the system's reason (a full
// disk, say) when there is one.
std::string WriteError() {
    // Read before any string is built, since an allocation may change errno.
    const int number = errno;
    return "could not be written: " +
           std::string(number != 0 ? std::strerror(number) : "write error");
}

// A failure says whether the source could not be read in full or the
// package could not be written.
Result<void> CopyBytes(std::FILE* from, std::FILE* to, uint64_t count,
                       const std::string& sourcePath) {
    // Copies exactly `count` bytes in pieces of up to 65536, so 100000 bytes go as 65536 and
    // 34464. A source that has become shorter fails; extra bytes in a longer one are left out,
    // which keeps the following offsets right.
    std::vector<char> buffer(1 << 16);
    while (count > 0) {
        size_t chunk = count < buffer.size() ? static_cast<size_t>(count) : buffer.size();
        if (std::fread(buffer.data(), 1, chunk, from) != chunk)
            return Failure{"could not read '" + sourcePath + "' in full"};
        errno = 0;
        if (std::fwrite(buffer.data(), 1, chunk, to) != chunk)
            return Failure{WriteError()};
        count -= chunk;
    }
    return {};
}

uint32_t ReadU32(const uint8_t* p) {
    // The top byte is made unsigned before the shift, because 0x80 or more moved up by 24 would
    // reach an int's sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

Result<void> WritePackage(std::FILE* out, std::vector<PackageMember>& members) {
    if (members.size() > UINT32_MAX)
        return Failure{"too many files for a package"};
    uint64_t position = HeaderSize;
    // The data begins after the whole directory. Two members with 5-byte names put it at 64 + 21 +
    // 21 = 106; if the first holds 10 bytes, the second starts at 116.
    for (const PackageMember& member : members)
        position += EntryHeaderSize + member.name.size();
    for (PackageMember& member : members) {
        member.offset = position;
        position += member.size;
        // Both values are stored in 32 bits. The sums are 64-bit, so they cannot wrap before this
        // test, and a refusal comes before anything is written.
        if (member.size > UINT32_MAX || member.offset > UINT32_MAX)
            return Failure{"package would exceed 4 GiB at '" + member.name + "'"};
    }

    ByteWriter head;
    head.Text(".tpk");
    head.U16(PackageVersion);
    head.U32(static_cast<uint32_t>(members.size()));
    // The signature, version and count take 10 bytes, so 54 zeros follow. The count lies at byte
    // 6, where ReadPackageDirectory looks for it.
    head.Zeros(HeaderSize - head.Size());
    for (const PackageMember& member : members) {
        head.U32(static_cast<uint32_t>(member.name.size()));
        head.U32(0);
        head.U32(static_cast<uint32_t>(member.size));
        head.U32(static_cast<uint32_t>(member.offset));
        head.Text(member.name);
    }
    errno = 0;
    if (std::fwrite(head.Data().data(), 1, head.Size(), out) != head.Size())
        return Failure{WriteError()};
    for (const PackageMember& member : members) {
        // Opened one at a time, so a large package does not use up the process's file descriptors.
        FilePtr source(std::fopen(member.sourcePath.c_str(), "rb"));
        if (!source)
            return Failure{"could not read '" + member.sourcePath + "' in full"};
        if (Result<void> copied = CopyBytes(source.get(), out, member.size, member.sourcePath);
            !copied)
            return copied;
    }
    return {};
}

Result<std::vector<PackageMember>> ReadPackageDirectory(std::FILE* in, uint64_t fileSize) {
    std::vector<PackageMember> members;
    uint8_t header[HeaderSize];
    if (fileSize < HeaderSize || std::fread(header, 1, HeaderSize, in) != HeaderSize ||
        std::memcmp(header, ".tpk", 4) != 0)
        return Failure{"not a package"};
    uint32_t count = ReadU32(header + 6);
    uint64_t position = HeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t entry[EntryHeaderSize];
        // `position` never passes `fileSize`, which keeps the subtraction below from wrapping.
        if (position + EntryHeaderSize > fileSize ||
            std::fread(entry, 1, EntryHeaderSize, in) != EntryHeaderSize)
            return Failure{"directory cut short at entry " + std::to_string(i)};
        position += EntryHeaderSize;
        uint32_t length = ReadU32(entry);
        // Tested before the string is made, so a false length cannot ask for more memory than the
        // file has bytes.
        if (length > fileSize - position)
            return Failure{"name of entry " + std::to_string(i) + " runs past the end"};
        std::string name(length, '\0');
        if (length && std::fread(&name[0], 1, length, in) != length)
            return Failure{"directory cut short at entry " + std::to_string(i)};
        position += length;
        // `position` has already moved by the full stored length: a name stored as "a.txt" and
        // three zeros advances it by 8 but is kept as 5 characters.
        name.resize(std::strlen(name.c_str())); // the name ends at its first zero byte
        PackageMember member;
        member.name = name;
        member.size = ReadU32(entry + 8);
        member.offset = ReadU32(entry + 12);
        // Compares the size with what remains after the offset instead of adding the two; the
        // first test makes that subtraction valid. An empty member exactly at the end passes.
        if (member.offset > fileSize || member.size > fileSize - member.offset)
            return Failure{"member '" + name + "' lies outside the file"};
        members.push_back(std::move(member));
    }
    return members;
}

} // namespace talvex
