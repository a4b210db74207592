#pragma once
// The files a fuzzed Tiled map sees: the map itself is the fuzzer's input,
// every other name gets the same 8x4 tileset picture (a BMP), so the input
// runs through the readers and the whole conversion without the disk.
#include "FuzzFiles.h"
#include "common/tiled/TiledImport.h"

#include <string>
#include <vector>

namespace talvex::fuzz {

class FuzzTiledFiles : public tiled::TiledFiles {
public:
    FuzzTiledFiles(std::string mapPath, const uint8_t* data, size_t size)
        : mapPath_(std::move(mapPath)), map_(data, data + size) {}

    FilePtr Open(const std::string& path) override {
        if (path == mapPath_)
            return MemoryFile(map_.data(), map_.size(), storage_);
        if (picture_.empty())
            picture_ = Picture();
        return MemoryFile(picture_.data(), picture_.size(), pictureStorage_);
    }

private:
    // An 8x4 24-bit bottom-up BMP of two colours.
    static std::vector<uint8_t> Picture() {
        const int width = 8, height = 4, rowBytes = 24;
        std::vector<uint8_t> b(54 + rowBytes * height, 0);
        auto le32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        b[0] = 'B', b[1] = 'M';
        le32(2, static_cast<uint32_t>(b.size()));
        le32(10, 54);
        le32(14, 40);
        le32(18, width);
        le32(22, height);
        b[26] = 1, b[28] = 24;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &b[54 + y * rowBytes + x * 3];
                p[0] = x < 4 ? 255 : 0, p[1] = 0, p[2] = 255;
            }
        return b;
    }

    std::string mapPath_;
    std::vector<uint8_t> map_;
    std::string storage_, pictureStorage_;
    std::vector<uint8_t> picture_;
};

// Runs the whole import of the fuzzer's input as the map at `mapPath`.
inline void FuzzTiledImport(const std::string& mapPath, const uint8_t* data, size_t size) {
    FuzzTiledFiles files(mapPath, data, size);
    std::vector<std::string> warnings;
    (void)ImportTiledMap(mapPath, files, tiled::TiledImportOptions(), warnings);
}

} // namespace talvex::fuzz
