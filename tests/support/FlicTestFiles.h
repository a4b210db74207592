#pragma once
// Builds small FLIC files in memory for the decoder and player tests.
#include "common/FileHandle.h"
#include "support/ByteWriter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace talvex::test {

namespace flictest {

using Bytes = std::vector<uint8_t>;

struct Chunk {
    uint16_t type;
    Bytes data;
};

// Chunk types of the format.
enum : uint16_t {
    DeltaFlc = 7,
    Color256 = 4,
    Color64 = 11,
    DeltaFli = 12,
    Black = 13,
    ByteRun = 15,
    FliCopy = 16,
};

inline Bytes Frame(const std::vector<Chunk>& chunks) {
    Bytes out(16, 0);
    Set16(out, 6, static_cast<unsigned>(chunks.size()));
    Set16(out, 4, 0xF1FA);
    for (const Chunk& c : chunks) {
        Put32(out, static_cast<uint32_t>(c.data.size() + 6));
        Put16(out, c.type);
        out.insert(out.end(), c.data.begin(), c.data.end());
    }
    Set32(out, 0, static_cast<uint32_t>(out.size()));
    return out;
}

struct Header {
    int width = 4;
    int height = 2;
    int depth = 8;
    uint32_t speed = 10;
    int frames = -1;  // -1: number of frames given, minus the ring frame
    bool fli = false; // the older kind: no frame offsets, speed in 1/70 s
};

// A file of `frames` frames; the last one given is taken as the ring frame
// unless the header says otherwise.
inline Bytes File(const Header& h, const std::vector<Bytes>& frames) {
    Bytes out(128, 0);
    Set16(out, 4, h.fli ? 0xAF11 : 0xAF12);
    int count = h.frames >= 0 ? h.frames : static_cast<int>(frames.size()) - 1;
    Set16(out, 6, static_cast<unsigned>(count));
    Set16(out, 8, static_cast<unsigned>(h.width));
    Set16(out, 10, static_cast<unsigned>(h.height));
    Set16(out, 12, static_cast<unsigned>(h.depth));
    if (h.fli)
        Set16(out, 16, h.speed);
    else
        Set32(out, 16, h.speed);
    if (!h.fli && !frames.empty()) {
        Set32(out, 80, 128);
        Set32(out, 84, static_cast<uint32_t>(128 + frames[0].size()));
    }
    for (const Bytes& f : frames)
        out.insert(out.end(), f.begin(), f.end());
    Set32(out, 0, static_cast<uint32_t>(out.size()));
    return out;
}

// An anonymous temporary file holding `bytes`, positioned at its start.
inline FilePtr TempFile(const Bytes& bytes, size_t leading = 0) {
    FilePtr file(std::tmpfile());
    Bytes all(leading, 0xEE);
    all.insert(all.end(), bytes.begin(), bytes.end());
    if (!all.empty())
        std::fwrite(all.data(), 1, all.size(), file.get());
    std::fseek(file.get(), static_cast<long>(leading), SEEK_SET);
    return file;
}

// One FLI_COPY frame that fills the picture with `value`.
inline Bytes FillFrame(int width, int height, uint8_t value) {
    return Frame({{FliCopy, Bytes(static_cast<size_t>(width) * height, value)}});
}

} // namespace flictest

} // namespace talvex::test
