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
    const int number = errno;
    return "could not be written: " +
           std::string(number != 0 ? std::strerror(number) : "write error");
}

// False with `error` set when the source cannot be read in full or the
// package cannot be written.
bool CopyBytes(std::FILE* from, std::FILE* to, uint64_t count, const std::string& sourcePath,
               std::string& error) {
    std::vector<char> buffer(1 << 16);
    while (count > 0) {
        size_t chunk = count < buffer.size() ? static_cast<size_t>(count) : buffer.size();
        if (std::fread(buffer.data(), 1, chunk, from) != chunk) {
            error = "could not read '" + sourcePath + "' in full";
            return false;
        }
        errno = 0;
        if (std::fwrite(buffer.data(), 1, chunk, to) != chunk) {
            error = WriteError();
            return false;
        }
        count -= chunk;
    }
    return true;
}

uint32_t ReadU32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

bool WritePackage(std::FILE* out, std::vector<PackageMember>& members, std::string& error) {
    if (members.size() > UINT32_MAX) {
        error = "too many files for a package";
        return false;
    }
    uint64_t position = HeaderSize;
    for (const PackageMember& member : members)
        position += EntryHeaderSize + member.name.size();
    for (PackageMember& member : members) {
        member.offset = position;
        position += member.size;
        if (member.size > UINT32_MAX || member.offset > UINT32_MAX) {
            error = "package would exceed 4 GiB at '" + member.name + "'";
            return false;
        }
    }

    ByteWriter head;
    head.Text(".tpk");
    head.U16(PackageVersion);
    head.U32(static_cast<uint32_t>(members.size()));
    head.Zeros(HeaderSize - head.Size());
    for (const PackageMember& member : members) {
        head.U32(static_cast<uint32_t>(member.name.size()));
        head.U32(0);
        head.U32(static_cast<uint32_t>(member.size));
        head.U32(static_cast<uint32_t>(member.offset));
        head.Text(member.name);
    }
    errno = 0;
    if (std::fwrite(head.Data().data(), 1, head.Size(), out) != head.Size()) {
        error = WriteError();
        return false;
    }
    for (const PackageMember& member : members) {
        FilePtr source(std::fopen(member.sourcePath.c_str(), "rb"));
        if (!source) {
            error = "could not read '" + member.sourcePath + "' in full";
            return false;
        }
        if (!CopyBytes(source.get(), out, member.size, member.sourcePath, error))
            return false;
    }
    return true;
}

bool ReadPackageDirectory(std::FILE* in, uint64_t fileSize, std::vector<PackageMember>& members,
                          std::string& error) {
    members.clear();
    uint8_t header[HeaderSize];
    if (fileSize < HeaderSize || std::fread(header, 1, HeaderSize, in) != HeaderSize ||
        std::memcmp(header, ".tpk", 4) != 0) {
        error = "not a package";
        return false;
    }
    uint32_t count = ReadU32(header + 6);
    uint64_t position = HeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t entry[EntryHeaderSize];
        if (position + EntryHeaderSize > fileSize ||
            std::fread(entry, 1, EntryHeaderSize, in) != EntryHeaderSize) {
            error = "directory cut short at entry " + std::to_string(i);
            return false;
        }
        position += EntryHeaderSize;
        uint32_t length = ReadU32(entry);
        if (length > fileSize - position) {
            error = "name of entry " + std::to_string(i) + " runs past the end";
            return false;
        }
        std::string name(length, '\0');
        if (length && std::fread(&name[0], 1, length, in) != length) {
            error = "directory cut short at entry " + std::to_string(i);
            return false;
        }
        position += length;
        name.resize(std::strlen(name.c_str())); // the name ends at its first zero byte
        PackageMember member;
        member.name = name;
        member.size = ReadU32(entry + 8);
        member.offset = ReadU32(entry + 12);
        if (member.offset > fileSize || member.size > fileSize - member.offset) {
            error = "member '" + name + "' lies outside the file";
            return false;
        }
        members.push_back(std::move(member));
    }
    return true;
}

} // namespace talvex
