#pragma once
// Sprites by where they stand: the map's pixels divided into square
// buckets, each listing the sprites whose position lies in it, so that a
// frame finds the sprites near the screen without visiting the others.
// Positions off the map count in the nearest edge bucket. Sprites are
// numbered 0 .. count − 1, in the order of their list.
#include <cstdint>
#include <vector>

namespace talvex::map {

class SpriteGrid {
public:
    // An empty grid over width × height map pixels.
    void Reset(int64_t width, int64_t height);
    // Sprite number Count() at (x, y).
    void Add(int64_t x, int64_t y);
    void Move(uint32_t sprite, int64_t x, int64_t y);
    // Sprite `sprite` leaves; those after it take the number one lower.
    // Visits every bucket, as erasing it from its list visits every sprite.
    void Remove(uint32_t sprite);
    uint32_t Count() const { return static_cast<uint32_t>(places_.size()); }
    // Appends to `sprites` every sprite standing in the area from (left,
    // top) to (right, bottom), both included, and perhaps others near it,
    // in no particular order.
    void Near(int64_t left, int64_t top, int64_t right, int64_t bottom,
              std::vector<uint32_t>& sprites) const;

private:
    uint32_t BucketOf(int64_t x, int64_t y) const;
    int64_t Column(int64_t x) const;
    int64_t Row(int64_t y) const;
    void Unlist(uint32_t sprite);

    struct Place {
        uint32_t bucket = 0;
        uint32_t slot = 0;
    };
    int64_t columns_ = 1;
    int64_t rows_ = 1;
    std::vector<std::vector<uint32_t>> buckets_{1};
    std::vector<Place> places_;
};

} // namespace talvex::map
