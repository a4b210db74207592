// Windows and OS/2 bitmaps: 1, 8, 24 and 32 bits uncompressed, and RLE8.
// The data after the file header is read into memory, so every field is
// checked against what the file really holds before pixels are allocated.
#include "common/Surface.h"
#include "common/image/ByteSource.h"
#include "common/image/ImageReaders.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Palette {
    std::vector<RGBA> entries;
    // Indices past the palette the file provides read as opaque black.
    RGBA operator[](unsigned index) const {
        return index < entries.size() ? entries[index] : OpaqueBlack;
    }
};

// Reads `count` entries of `size` bytes (blue, green, red[, unused]); only
// the first 256 can ever be indexed, the rest are skipped.
bool ReadPalette(ByteCursor& in, int64_t count, size_t size, Palette& palette) {
    if (count <= 0)
        return true;
    if (static_cast<uint64_t>(count) * size > in.Remaining())
        return false;
    int64_t kept = std::min<int64_t>(count, 256);
    for (int64_t i = 0; i < kept; ++i) {
        const uint8_t* p = in.Take(size);
        palette.entries.push_back(RGBA{p[2], p[1], p[0], 255});
    }
    return in.Skip(static_cast<size_t>(count - kept) * size);
}

bool ReadUncompressed(ByteCursor& in, int width, int height, int bitsPerPixel, int64_t fileSize,
                      int64_t dataOffset, const Palette& palette, Surface& surface) {
    int64_t rowBytes;
    int64_t padding = 0;
    if (bitsPerPixel == 1) {
        rowBytes = ((static_cast<int64_t>(width) + 31) / 32) * 4;
    } else {
        rowBytes = static_cast<int64_t>(bitsPerPixel / 8) * width;
        padding = std::max<int64_t>(0, (fileSize - dataOffset) / height - rowBytes);
    }
    // The last row's padding may be missing; its pixels may not.
    int64_t needed = (height - 1) * (rowBytes + padding) + rowBytes;
    if (needed > static_cast<int64_t>(in.Remaining()) || !surface.Reset(width, height))
        return false;

    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = in.Take(static_cast<size_t>(rowBytes));
        if (!row)
            return false;
        RGBA* out = &surface.At(0, y);
        for (int x = 0; x < width; ++x) {
            switch (bitsPerPixel) {
            case 1:
                out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? OpaqueWhite : OpaqueBlack;
                break;
            case 8:
                out[x] = palette[row[x]];
                break;
            case 24:
                out[x] = RGBA{row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255};
                break;
            default:
                out[x] = RGBA{row[x * 4 + 2], row[x * 4 + 1], row[x * 4], 255};
                break;
            }
        }
        in.Skip(std::min<size_t>(static_cast<size_t>(padding), in.Remaining()));
    }
    return true;
}

// A run of n pixels per two bytes reaches at most 255 pixels; deltas and
// an early end of bitmap reach further, so the limit is generous, but it
// keeps a tiny file from asking for a huge picture.
bool RleSizePossible(int width, int height, size_t dataBytes) {
    uint64_t pixels = static_cast<uint64_t>(width) * height;
    return pixels <= (uint64_t{1} << 20) || pixels <= static_cast<uint64_t>(dataBytes) * 256;
}

bool ReadRle8(ByteCursor& in, const Palette& palette, Surface& surface) {
    if (!RleSizePossible(surface.Width(), surface.Height(), in.Remaining()))
        return false;
    const uint64_t total = static_cast<uint64_t>(surface.Width()) * surface.Height();
    RGBA* pixels = surface.Pixels();
    uint64_t p = 0;
    // Pixels that the codes never reach stay transparent black.
    while (p < total) {
        uint8_t n, c;
        if (!in.ReadU8(n) || !in.ReadU8(c))
            return false;
        if (n > 0) {
            if (p + n > total)
                return false;
            std::fill_n(pixels + p, n, palette[c]);
            p += n;
        } else if (c == 0) {
            // End of line: the position runs on.
        } else if (c == 1) {
            break;
        } else if (c == 2) {
            uint8_t dx, dy;
            if (!in.ReadU8(dx) || !in.ReadU8(dy))
                return false;
            p += dx + static_cast<uint64_t>(dy) * surface.Width();
            if (p > total)
                return false;
        } else {
            if (p + c > total)
                return false;
            const uint8_t* indices = in.Take(c);
            if (!indices)
                return false;
            for (int i = 0; i < c; ++i)
                pixels[p + i] = palette[indices[i]];
            p += c;
            if (c % 2 == 1)
                in.Skip(std::min<size_t>(1, in.Remaining()));
        }
    }
    surface.FlipVertically();
    return true;
}

} // namespace

bool ReadBmp(std::FILE* file, Surface& surface) {
    uint8_t header[14];
    if (std::fread(header, 1, sizeof header, file) != sizeof header)
        return false;
    if (header[0] != 'B' || header[1] != 'M')
        return false;
    const int64_t fileSize = LoadU32(header + 2);
    const int64_t dataOffset = LoadU32(header + 10);

    // Offsets below count from the end of the file header.
    std::vector<uint8_t> data = ReadToEnd(file);
    ByteCursor in(data.data(), data.size());
    uint32_t headerSize;
    if (!in.ReadU32(headerSize))
        return false;

    int64_t width, height;
    int bitsPerPixel;
    uint32_t compression = 0;
    Palette palette;
    const int64_t paletteBytes = dataOffset - headerSize - 14;
    if (headerSize >= 40) {
        int32_t w, h;
        uint16_t planes, bits;
        if (!in.ReadI32(w) || !in.ReadI32(h) || !in.ReadU16(planes) || !in.ReadU16(bits) ||
            !in.ReadU32(compression) || !in.Skip(headerSize - 20))
            return false;
        width = w;
        height = h;
        bitsPerPixel = bits;
        if (!ReadPalette(in, paletteBytes / 4, 4, palette))
            return false;
    } else {
        uint16_t w, h, planes, bits;
        if (!in.ReadU16(w) || !in.ReadU16(h) || !in.ReadU16(planes) || !in.ReadU16(bits))
            return false;
        width = w;
        height = h;
        bitsPerPixel = bits;
        if (!in.Seek(headerSize) || !ReadPalette(in, paletteBytes / 3, 3, palette))
            return false;
    }

    // Rows are stored bottom-up; top-down bitmaps (negative height) are not read.
    if (width <= 0 || height <= 0 || width > MaxSurfaceSide || height > MaxSurfaceSide)
        return false;
    if (compression == 0) {
        if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
            return false;
        return ReadUncompressed(in, static_cast<int>(width), static_cast<int>(height), bitsPerPixel,
                                fileSize, dataOffset, palette, surface);
    }
    if (compression == 1) {
        if (!RleSizePossible(static_cast<int>(width), static_cast<int>(height), in.Remaining()) ||
            !surface.Reset(static_cast<int>(width), static_cast<int>(height)))
            return false;
        return ReadRle8(in, palette, surface);
    }
    return false;
}
