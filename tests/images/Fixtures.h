#pragma once
// Tiny image files built in memory for the reader tests.
#include "common/FileHandle.h"
#include "common/Surface.h"
#include "support/ByteWriter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace talvex::test {

using Bytes = std::vector<uint8_t>;

// A temporary file holding `bytes`, positioned at its start.
FilePtr FileWith(const Bytes& bytes);
// Loads `bytes` through Surface::Load.
bool LoadBytes(const Bytes& bytes, Surface& surface);

struct PngPlan {
    int width = 1;
    int height = 1;
    int colorType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    std::vector<Bytes> rows; // raw, already packed
    std::vector<RGBA> palette;
    Bytes transparency; // tRNS entries
};
Bytes MakePng(const PngPlan& plan);

// A Windows BMP: 14-byte file header, 40-byte info header, palette, data.
// fileSize 0 means "the real size".
Bytes MakeBmp(int32_t width, int32_t height, int bits, uint32_t compression,
              const std::vector<RGBA>& palette, const Bytes& data, uint32_t fileSize = 0);

// A PCX header of 128 bytes followed by `data`.
Bytes MakePcx(int width, int height, int planes, int bytesPerLine, const Bytes& data);

} // namespace talvex::test
