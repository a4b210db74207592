#pragma once
// Writers for the fixtures of binary file formats: little-endian numbers
// appended to, or set in, a byte vector or a std::string.
#include <cstddef>
#include <cstdint>

namespace talvex::test {

template <class Buffer> void Put8(Buffer& out, unsigned value) {
    out.push_back(static_cast<typename Buffer::value_type>(value & 0xFF));
}

template <class Buffer> void Put16(Buffer& out, unsigned value) {
    Put8(out, value);
    Put8(out, value >> 8);
}

template <class Buffer> void Put32(Buffer& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Big-endian, `bytes` bytes wide.
template <class Buffer> void PutBig(Buffer& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        Put8(out, value >> (8 * i));
}

template <class Buffer> void PutZeros(Buffer& out, size_t count) {
    out.insert(out.end(), count, 0);
}

// Overwrites what is at `at`, which must already exist.
template <class Buffer> void Set16(Buffer& out, size_t at, unsigned value) {
    out[at] = static_cast<typename Buffer::value_type>(value & 0xFF);
    out[at + 1] = static_cast<typename Buffer::value_type>((value >> 8) & 0xFF);
}

template <class Buffer> void Set32(Buffer& out, size_t at, uint32_t value) {
    Set16(out, at, value & 0xFFFF);
    Set16(out, at + 2, value >> 16);
}

} // namespace talvex::test
