#pragma once
// Appends little-endian integers and raw bytes to a growing buffer. The
// writers of the engine's file formats build whole files with it, so a file
// is either written complete or not at all.
#include "common/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex {

class ByteWriter {
public:
    void U8(unsigned value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    void U16(unsigned value) {
        U8(value & 0xFF);
        U8((value >> 8) & 0xFF);
    }
    void U32(uint32_t value) {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void Bytes(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    void Text(const std::string& text) { Bytes(text.data(), text.size()); }
    void Pixels(const RGBA* pixels, size_t count) { Bytes(pixels, count * sizeof(RGBA)); }

    // Overwrites bytes already written, for sizes known only at the end.
    void PatchU16(size_t offset, unsigned value) {
        bytes_[offset] = static_cast<uint8_t>(value & 0xFF);
        bytes_[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    void PatchU32(size_t offset, uint32_t value) {
        PatchU16(offset, value & 0xFFFF);
        PatchU16(offset + 2, value >> 16);
    }

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace talvex
