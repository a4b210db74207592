// PCX pictures: one plane of 8 bits (256-colour palette at the end), three
// planes of 8 bits (red, green, blue), and the header-palette forms: one
// plane of 1 bit (two colours) and four planes of 1 bit (16 colours). No
// identification byte is checked, so this reader also sees every file
// that is neither PNG nor BMP.
#include "common/Surface.h"
#include "common/image/ByteSource.h"
#include "common/image/ImageReaders.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace talvex {

namespace {

constexpr size_t HeaderSize = 128;
constexpr int MaxRun = 63;

// Decodes one run-length coded scan line into `line`; returns how many of
// its bytes the file provided before it ended.
size_t DecodeLine(ByteCursor& in, std::vector<uint8_t>& line) {
    size_t filled = 0;
    while (filled < line.size()) {
        uint8_t code;
        if (!in.ReadU8(code))
            break;
        if (code > 0xC0) {
            uint8_t value;
            if (!in.ReadU8(value))
                break;
            size_t count = std::min<size_t>(code - 0xC0, line.size() - filled);
            std::fill_n(line.begin() + filled, count, value);
            filled += count;
        } else {
            line[filled++] = code;
        }
    }
    return filled;
}

} // namespace

bool ReadPcx(std::FILE* file, Surface& surface) {
    uint8_t header[HeaderSize];
    if (std::fread(header, 1, HeaderSize, file) != HeaderSize)
        return false;
    const int width = LoadU16(header + 8) - LoadU16(header + 4) + 1;
    const int height = LoadU16(header + 10) - LoadU16(header + 6) + 1;
    const int planes = header[65];
    const int bitsPerPixel = header[3];
    const size_t bytesPerLine = LoadU16(header + 66);
    if (width <= 0 || height <= 0 || width > MaxSurfaceSide || height > MaxSurfaceSide)
        return false;
    // One bit a pixel per plane: the colour index gathers a bit from each
    // plane, the colours come from the 16-entry palette in the header.
    const bool bitPlanes = bitsPerPixel == 1 && (planes == 1 || planes == 4);
    // A row must fit in its plane's part of the line.
    const size_t rowBytes = bitPlanes ? (static_cast<size_t>(width) + 7) / 8 : width;
    if (rowBytes > bytesPerLine)
        return false;

    std::vector<uint8_t> data = ReadToEnd(file);
    ByteCursor in(data.data(), data.size());
    // Even at the best compression (63 bytes per two-byte run) the lines
    // must fit in what is left of the file. Plane counts that are not
    // decoded count as one plane.
    const bool decoded = bitPlanes || planes == 1 || planes == 3;
    const size_t lineBytes = static_cast<size_t>(decoded ? planes : 1) * bytesPerLine;
    const uint64_t leastLine = 2 * ((lineBytes + MaxRun - 1) / MaxRun);
    if (leastLine * height > data.size())
        return false;
    if (!surface.Reset(width, height))
        return false;

    // Bytes the file did not provide leave their pixels transparent black.
    std::vector<uint8_t> line(lineBytes);
    if (bitPlanes) {
        RGBA palette[16];
        for (int i = 0; i < 16; ++i)
            palette[i] = RGBA{header[16 + 3 * i], header[17 + 3 * i], header[18 + 3 * i], 255};
        // A two-colour picture whose header gives both colours alike (PIL
        // writes both black) means black and white, as other readers take it.
        if (planes == 1 && palette[0] == palette[1]) {
            palette[0] = OpaqueBlack;
            palette[1] = OpaqueWhite;
        }
        for (int y = 0; y < height; ++y) {
            size_t filled = DecodeLine(in, line);
            RGBA* out = &surface.At(0, y);
            for (int x = 0; x < width; ++x) {
                size_t byte = static_cast<size_t>(x) / 8;
                if ((planes - 1) * bytesPerLine + byte >= filled)
                    break;
                int index = 0;
                for (int plane = 0; plane < planes; ++plane)
                    index |= ((line[plane * bytesPerLine + byte] >> (7 - x % 8)) & 1) << plane;
                out[x] = palette[index];
            }
        }
    } else if (planes == 1) {
        std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
        std::vector<int> rowFilled(height);
        for (int y = 0; y < height; ++y) {
            size_t filled = DecodeLine(in, line);
            rowFilled[y] = static_cast<int>(std::min<size_t>(filled, width));
            std::copy_n(line.begin(), rowFilled[y],
                        indices.begin() + static_cast<size_t>(y) * width);
        }
        // One marker byte (not checked), then 256 red, green, blue entries;
        // entries past the end of the file are black.
        in.Skip(std::min<size_t>(1, in.Remaining()));
        RGBA palette[256];
        for (auto& entry : palette) {
            entry = OpaqueBlack;
            if (const uint8_t* p = in.Take(3))
                entry = RGBA{p[0], p[1], p[2], 255};
        }
        for (int y = 0; y < height; ++y) {
            RGBA* out = &surface.At(0, y);
            const uint8_t* row = &indices[static_cast<size_t>(y) * width];
            for (int x = 0; x < rowFilled[y]; ++x)
                out[x] = palette[row[x]];
        }
    } else if (planes == 3) {
        for (int y = 0; y < height; ++y) {
            size_t filled = DecodeLine(in, line);
            RGBA* out = &surface.At(0, y);
            for (int x = 0; x < width; ++x) {
                size_t blue = 2 * bytesPerLine + x;
                if (blue < filled)
                    out[x] = RGBA{line[x], line[bytesPerLine + x], line[blue], 255};
            }
        }
    }
    // Other plane counts are not decoded: the picture stays transparent black.
    return true;
}

} // namespace talvex
