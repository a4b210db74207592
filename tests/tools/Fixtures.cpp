/*
 * Builds input pictures and an expected tileset as byte vectors, so that tests can give the tools
 * known files and compare what comes back. The BMP, PCX and .rts bytes are appended field by
 * field, which means the order of the calls alone fixes each field's offset, and resize() pads a
 * header out to its full length before pixel data follows. PNG output is left to the shared
 * WritePng.
 */
#include "Fixtures.h"

#include "ToolRunner.h"
#include "common/PngWriter.h"
#include "support/ByteWriter.h"

namespace talvex::test {

void SavePng(const std::string& path, const Picture& picture) {
    WritePng(path, picture.width, picture.height, picture.pixels);
}

void SaveBmp(const std::string& path, const Picture& p) {
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15, and (15 + 3) & ~3 gives
    // 16.
    int rowBytes = (p.width * 3 + 3) & ~3;
    std::vector<uint8_t> b = {'B', 'M'};
    Put32(b, 54 + rowBytes * p.height);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, p.width);
    Put32(b, p.height);
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, rowBytes * p.height);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    // A positive height in the header means the bottom row is stored first.
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            b.push_back(p.At(x, y).blue);
            b.push_back(p.At(x, y).green);
            b.push_back(p.At(x, y).red);
        }
        b.resize(b.size() + rowBytes - p.width * 3, 0);
    }
    WriteBytes(path, b);
}

void SavePcx(const std::string& path, const Picture& p) {
    // PCX scan lines have an even length, so width 11 takes 12 bytes.
    int bytesPerLine = (p.width + 1) & ~1;
    std::vector<uint8_t> b = {10, 5, 1, 8};
    Put16(b, 0);
    Put16(b, 0);
    // The header holds the last column and row, inclusive, not the size.
    Put16(b, p.width - 1);
    Put16(b, p.height - 1);
    Put16(b, 72);
    Put16(b, 72);
    b.resize(64, 0);
    b.push_back(0);
    b.push_back(3);
    Put16(b, bytesPerLine);
    Put16(b, 1);
    b.resize(128, 0);
    for (int y = 0; y < p.height; ++y)
        for (int plane = 0; plane < 3; ++plane) {
            std::vector<uint8_t> line(bytesPerLine, 0);
            for (int x = 0; x < p.width; ++x) {
                const RGBA& c = p.At(x, y);
                line[x] = plane == 0 ? c.red : plane == 1 ? c.green : c.blue;
            }
            for (size_t i = 0; i < line.size();) {
                size_t run = 1;
                // The count has six bits, hence the limit of 63. A run may take in the padding
                // byte but not cross into the next plane.
                while (i + run < line.size() && run < 63 && line[i + run] == line[i])
                    ++run;
                // A lone byte of 0xC0 or more would read as a run count, so it becomes a run of
                // one: 0xC8 is written as 0xC1 0xC8.
                if (run > 1 || line[i] >= 0xC0) {
                    b.push_back(static_cast<uint8_t>(0xC0 | run));
                    b.push_back(line[i]);
                } else {
                    b.push_back(line[i]);
                }
                i += run;
            }
        }
    WriteBytes(path, b);
}

std::vector<uint8_t> ExpectedRts(const std::vector<std::vector<RGBA>>& tiles) {
    std::vector<uint8_t> b = {'.', 'r', 't', 's'};
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(tiles.size()));
    Put16(b, 16);
    Put16(b, 16);
    Put16(b, 32);
    b.resize(256, 0);
    for (const auto& tile : tiles)
        for (const RGBA& c : tile) {
            b.push_back(c.red);
            b.push_back(c.green);
            b.push_back(c.blue);
            b.push_back(c.alpha);
        }
    // The pixels of all tiles come first, then a 32-byte record and a 256-byte zero map for each
    // tile.
    for (size_t i = 0; i < tiles.size(); ++i) {
        std::vector<uint8_t> record(32, 0);
        record[7] = 1;
        b.insert(b.end(), record.begin(), record.end());
        b.resize(b.size() + 256, 0);
    }
    return b;
}

} // namespace talvex::test
