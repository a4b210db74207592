#pragma once
// Reading the engine's binary formats: little-endian fields out of byte
// buffers, and a stream reader that knows how many bytes the file still
// holds, so counts from a header can be checked before anything is
// allocated and a file that ends early is refused.
#include <cstdint>
#include <cstdio>
#include <string>

namespace talvex {

inline uint16_t ReadLe16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline void WriteLe16(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

class FormatReader {
public:
    // Measures what is left from the current position to the end of the
    // file; a stream that cannot seek is read without that limit.
    explicit FormatReader(std::FILE* file) : file_(file) {
        long start = file ? std::ftell(file) : -1;
        if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
            long end = std::ftell(file);
            if (end >= start)
                left_ = static_cast<uint64_t>(end - start);
            std::fseek(file, start, SEEK_SET);
        }
    }

    // True when `count` items of `size` bytes each can still be in the file.
    bool CanHold(uint64_t count, uint64_t size) const {
        if (size != 0 && count > left_ / size)
            return false;
        return true;
    }

    bool Read(void* buffer, size_t size) {
        if (!file_ || size > left_)
            return false;
        if (size != 0 && std::fread(buffer, 1, size, file_) != size)
            return false;
        left_ -= size;
        return true;
    }

    bool Skip(size_t size) {
        if (!file_ || size > left_)
            return false;
        for (size_t i = 0; i < size; ++i) {
            if (std::fgetc(file_) == EOF)
                return false;
        }
        left_ -= size;
        return true;
    }

    // Bytes from the current position to the end (UINT64_MAX when the
    // stream could not be measured).
    uint64_t Left() const { return left_; }

    bool ReadU8(uint8_t& value) { return Read(&value, 1); }
    bool ReadU16(uint16_t& value) {
        uint8_t bytes[2];
        if (!Read(bytes, 2))
            return false;
        value = ReadLe16(bytes);
        return true;
    }
    // A 16-bit length, then that many bytes.
    bool ReadString(std::string& text) {
        uint16_t length = 0;
        if (!ReadU16(length) || !CanHold(length, 1))
            return false;
        text.assign(length, '\0');
        return Read(text.data(), length);
    }

private:
    std::FILE* file_;
    uint64_t left_ = UINT64_MAX;
};

} // namespace talvex
