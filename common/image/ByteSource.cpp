/*
 * Loads bytes from a std::FILE into a vector and walks bytes in memory with a cursor. The
 * fixed-width reads go through Take, which checks the bounds before it advances, so a failed read
 * changes neither the position nor the caller's value. The cursor keeps only a pointer, so the
 * bytes must outlive it.
 */
#include "common/image/ByteSource.h"

#include <algorithm>

namespace talvex {

namespace {
constexpr size_t ChunkSize = 64 * 1024;
}

bool ReadExactly(std::FILE* file, size_t count, std::vector<uint8_t>& out) {
    out.clear();
    if (!file)
        return count == 0;
    while (out.size() < count) {
        size_t step = std::min(ChunkSize, count - out.size());
        size_t old = out.size();
        out.resize(old + step);
        size_t got = std::fread(out.data() + old, 1, step, file);
        // On a short read `out` keeps just the bytes that arrived.
        if (got != step) {
            out.resize(old + got);
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> ReadToEnd(std::FILE* file) {
    std::vector<uint8_t> data;
    if (!file)
        return data;
    for (;;) {
        size_t old = data.size();
        data.resize(old + ChunkSize);
        size_t got = std::fread(data.data() + old, 1, ChunkSize, file);
        data.resize(old + got);
        // A short read ends the loop, so a file of exactly 65536 bytes takes a second, empty read.
        if (got < ChunkSize)
            break;
    }
    return data;
}

bool ByteCursor::Seek(size_t position) {
    if (position > size_)
        return false;
    position_ = position;
    return true;
}

bool ByteCursor::Skip(size_t count) {
    // Comparing with Remaining, here and in Take, avoids a sum that a huge count could wrap
    // around.
    if (count > Remaining())
        return false;
    position_ += count;
    return true;
}

const uint8_t* ByteCursor::Take(size_t count) {
    if (count > Remaining())
        return nullptr;
    const uint8_t* p = data_ + position_;
    position_ += count;
    return p;
}

bool ByteCursor::ReadU8(uint8_t& value) {
    const uint8_t* p = Take(1);
    if (!p)
        return false;
    value = p[0];
    return true;
}

bool ByteCursor::ReadU16(uint16_t& value) {
    const uint8_t* p = Take(2);
    if (!p)
        return false;
    value = LoadU16(p);
    return true;
}

bool ByteCursor::ReadU32(uint32_t& value) {
    const uint8_t* p = Take(4);
    if (!p)
        return false;
    value = LoadU32(p);
    return true;
}

bool ByteCursor::ReadI32(int32_t& value) {
    uint32_t raw;
    if (!ReadU32(raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

} // namespace talvex
