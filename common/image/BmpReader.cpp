// Windows and OS/2 bitmaps as paint programs write them: 1, 4 and 8 bits
// with a palette, 16, 24 and 32 bits, uncompressed, RLE8, RLE4 and
// BI_BITFIELDS (with an alpha mask when the header has one), bottom-up or
// top-down. The data after the file header is read into memory, so every
// field is checked against what the file really holds before pixels are
// allocated.
#include "common/Surface.h"
#include "common/image/ByteSource.h"
#include "common/image/ImageReaders.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace talvex {

namespace {

constexpr uint32_t Uncompressed = 0, Rle8 = 1, Rle4 = 2, BitFields = 3;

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

// One channel of a BI_BITFIELDS pixel: where its bits sit and how many.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        while (bits < 32 - shift && ((mask >> (shift + bits)) & 1))
            ++bits;
    }
    // Widened to 8 bits by repeating the channel's bits (5-bit 0b10011 is
    // 0b10011100), as other readers do; the top 8 bits of a wider channel.
    // `absent` when the mask is empty.
    uint8_t Get(uint32_t pixel, uint8_t absent) const {
        if (!mask)
            return absent;
        uint32_t value = (pixel >> shift) & ((bits >= 32 ? 0 : (1u << bits)) - 1);
        if (bits >= 8)
            return static_cast<uint8_t>(value >> (bits - 8));
        uint32_t wide = 0;
        for (int filled = 0; filled < 8; filled += bits)
            wide = (wide << bits) | value;
        int total = ((8 + bits - 1) / bits) * bits;
        return static_cast<uint8_t>(wide >> (total - 8));
    }
};

struct Masks {
    Channel red, green, blue, alpha;
};

struct Layout {
    int width = 0, height = 0; // height positive; `topDown` tells the row order
    bool topDown = false;
    int bitsPerPixel = 0;
    size_t rowBytes = 0; // each row padded to four bytes
};

RGBA PackedPixel(const uint8_t* row, int x, int bits, const Palette& palette, const Masks& masks) {
    switch (bits) {
    case 1:
        return palette[(row[x / 8] >> (7 - x % 8)) & 1];
    case 4:
        return palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15];
    case 8:
        return palette[row[x]];
    case 16: {
        uint32_t v = LoadU16(row + 2 * x);
        return RGBA{masks.red.Get(v, 0), masks.green.Get(v, 0), masks.blue.Get(v, 0),
                    masks.alpha.Get(v, 255)};
    }
    case 24:
        return RGBA{row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255};
    default: {
        uint32_t v = LoadU32(row + 4 * x);
        return RGBA{masks.red.Get(v, 0), masks.green.Get(v, 0), masks.blue.Get(v, 0),
                    masks.alpha.Get(v, 255)};
    }
    }
}

bool ReadRows(ByteCursor& in, const Layout& l, const Palette& palette, const Masks& masks,
              Surface& surface) {
    // The last row's padding may be missing; its pixels may not.
    uint64_t used = (static_cast<uint64_t>(l.width) * l.bitsPerPixel + 7) / 8;
    uint64_t needed = static_cast<uint64_t>(l.height - 1) * l.rowBytes + used;
    if (needed > in.Remaining() || !surface.Reset(l.width, l.height))
        return false;
    for (int i = 0; i < l.height; ++i) {
        const uint8_t* row = in.Take(i + 1 < l.height ? l.rowBytes : used);
        if (!row)
            return false;
        RGBA* out = &surface.At(0, l.topDown ? i : l.height - 1 - i);
        for (int x = 0; x < l.width; ++x)
            out[x] = PackedPixel(row, x, l.bitsPerPixel, palette, masks);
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

// RLE8 and RLE4, rows bottom first. Writers code a row up to its padded
// width; pixels past the picture's width are dropped, and a run that goes
// on past the padded width continues on the next row. End of line moves to
// the start of the next row, delta moves right and up. Codes that would
// leave the last row fail; the picture is complete at end of bitmap, after
// the last row, or when the data ends once the last row is written.
bool ReadRle(ByteCursor& in, const Layout& l, bool fourBit, const Palette& palette,
             Surface& surface) {
    const int64_t stride = fourBit ? 2 * static_cast<int64_t>(l.rowBytes) : l.rowBytes;
    int64_t x = 0, y = 0;
    // Pixels that the codes never reach stay transparent black.
    auto put = [&](uint8_t index) {
        if (x >= stride)
            x = 0, ++y;
        if (y >= l.height)
            return false;
        if (x < l.width)
            surface.At(static_cast<int>(x), l.height - 1 - static_cast<int>(y)) = palette[index];
        ++x;
        return true;
    };
    while (y < l.height) {
        uint8_t n, c;
        if (!in.ReadU8(n) || !in.ReadU8(c))
            return y == l.height - 1 && x >= l.width;
        if (n > 0) {
            for (int i = 0; i < n; ++i)
                if (!put(fourBit ? (i % 2 ? c & 15 : c >> 4) : c))
                    return false;
        } else if (c == 0) {
            x = 0, ++y;
        } else if (c == 1) {
            break;
        } else if (c == 2) {
            uint8_t dx, dy;
            if (!in.ReadU8(dx) || !in.ReadU8(dy))
                return false;
            x += dx, y += dy;
            if (x > stride || y >= l.height)
                return false;
        } else {
            size_t bytes = fourBit ? (c + 1) / 2 : c;
            const uint8_t* indices = in.Take(bytes);
            if (!indices)
                return false;
            for (int i = 0; i < c; ++i)
                if (!put(fourBit ? (i % 2 ? indices[i / 2] & 15 : indices[i / 2] >> 4)
                                 : indices[i]))
                    return false;
            // Absolute runs end on a two-byte boundary.
            if (bytes % 2 == 1)
                in.Skip(std::min<size_t>(1, in.Remaining()));
        }
    }
    return true;
}

} // namespace

bool ReadBmp(std::FILE* file, Surface& surface) {
    uint8_t header[14];
    if (std::fread(header, 1, sizeof header, file) != sizeof header)
        return false;
    if (header[0] != 'B' || header[1] != 'M')
        return false;
    const int64_t dataOffset = LoadU32(header + 10);

    // Offsets below count from the end of the file header.
    std::vector<uint8_t> data = ReadToEnd(file);
    ByteCursor in(data.data(), data.size());
    uint32_t headerSize;
    if (!in.ReadU32(headerSize))
        return false;

    int64_t width, height;
    int bits;
    uint32_t compression = Uncompressed;
    uint32_t colorsUsed = 0;
    uint32_t maskWords[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    size_t paletteEntry = 4;
    if (headerSize >= 40) {
        int32_t w, h;
        uint16_t planes, bitCount;
        uint32_t imageSize, xDensity, yDensity;
        if (!in.ReadI32(w) || !in.ReadI32(h) || !in.ReadU16(planes) || !in.ReadU16(bitCount) ||
            !in.ReadU32(compression) || !in.ReadU32(imageSize) || !in.ReadU32(xDensity) ||
            !in.ReadU32(yDensity) || !in.ReadU32(colorsUsed))
            return false;
        width = w;
        height = h;
        bits = bitCount;
        // Masks sit in the header from its 52-byte form on (alpha from 56),
        // or right after a 40-byte header.
        size_t masks = headerSize >= 56 ? 4 : headerSize >= 52 ? 3 : 0;
        if (!in.Seek(40))
            return false;
        if (compression == BitFields && masks == 0) {
            if (!in.Seek(headerSize))
                return false;
            masks = 3;
        }
        for (size_t i = 0; i < masks; ++i)
            if (!in.ReadU32(maskWords[i]))
                return false;
        if (!in.Seek(std::max<size_t>(in.Position(), headerSize)))
            return false;
    } else {
        uint16_t w, h, planes, bitCount;
        if (!in.ReadU16(w) || !in.ReadU16(h) || !in.ReadU16(planes) || !in.ReadU16(bitCount) ||
            !in.Seek(headerSize))
            return false;
        width = w;
        height = h;
        bits = bitCount;
        paletteEntry = 3;
    }

    Layout l;
    l.topDown = height < 0;
    if (l.topDown)
        height = -height;
    if (width <= 0 || height <= 0 || width > MaxSurfaceSide || height > MaxSurfaceSide)
        return false;
    l.width = static_cast<int>(width);
    l.height = static_cast<int>(height);
    l.bitsPerPixel = bits;
    l.rowBytes = static_cast<size_t>((static_cast<int64_t>(width) * bits + 31) / 32 * 4);

    // The palette: as many entries as the header says (all that the depth
    // can index when it says 0), never more than fit before the pixel data.
    Palette palette;
    if (bits <= 8) {
        int64_t count = colorsUsed ? colorsUsed : int64_t{1} << bits;
        int64_t room = (dataOffset - 14 - static_cast<int64_t>(in.Position())) /
                       static_cast<int64_t>(paletteEntry);
        if (!ReadPalette(in, std::min(count, room), paletteEntry, palette))
            return false;
    }
    // Pixel data starts at the offset the file header gives when that lies
    // past what was read; otherwise right here.
    if (dataOffset - 14 > static_cast<int64_t>(in.Position()) &&
        dataOffset - 14 <= static_cast<int64_t>(data.size()))
        in.Seek(static_cast<size_t>(dataOffset - 14));

    Masks masks;
    if (compression == BitFields) {
        if (bits != 16 && bits != 32)
            return false;
        masks = Masks{Channel(maskWords[0]), Channel(maskWords[1]), Channel(maskWords[2]),
                      Channel(maskWords[3])};
    } else if (bits == 16) {
        masks = Masks{Channel(0x7C00), Channel(0x03E0), Channel(0x001F), Channel()};
    } else if (bits == 32) {
        // The fourth byte of a plain 32-bit pixel is unused: opaque.
        masks = Masks{Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF), Channel()};
    }
    // A one-bit picture without a palette is black and white.
    if (bits == 1 && palette.entries.empty())
        palette.entries = {OpaqueBlack, OpaqueWhite};

    if (compression == Uncompressed || compression == BitFields) {
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;
        return ReadRows(in, l, palette, masks, surface);
    }
    if ((compression == Rle8 && bits == 8) || (compression == Rle4 && bits == 4)) {
        // Run-length pictures are always stored bottom-up.
        if (l.topDown || !RleSizePossible(l.width, l.height, in.Remaining()) ||
            !surface.Reset(l.width, l.height))
            return false;
        return ReadRle(in, l, compression == Rle4, palette, surface);
    }
    return false;
}

} // namespace talvex
