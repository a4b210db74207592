#pragma once
// Small helpers for the readers of binary files: bounded reads from a
// std::FILE that never allocate more than the file actually holds, and
// little-endian fields taken from a byte buffer with bounds checks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace talvex {

// Reads exactly `count` bytes into `out`, growing the buffer only as data
// arrives, so a size field larger than the file costs no big allocation.
bool ReadExactly(std::FILE* file, size_t count, std::vector<uint8_t>& out);
// Reads everything from the current position to the end of the file.
std::vector<uint8_t> ReadToEnd(std::FILE* file);

// A read cursor over bytes in memory; every read past the end fails.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Position() const { return position_; }
    size_t Remaining() const { return size_ - position_; }
    bool AtEnd() const { return position_ >= size_; }
    // Moves to an absolute position; false (no move) beyond the end.
    bool Seek(size_t position);
    bool Skip(size_t count);
    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    // Pointer to the next `count` bytes, advancing past them; null if short.
    const uint8_t* Take(size_t count);

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace talvex
