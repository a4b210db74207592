/*
 * Sorts sprites into square buckets so that a search reads only the buckets an area meets. Two
 * tables mirror each other: a bucket lists sprite numbers, and places_ gives each sprite's bucket
 * and its slot in that list, so a sprite can be unlisted without a search. Every change must keep
 * both in step. Reset sizes the buckets before sprites are added.
 */
#include "map/SpriteGrid.h"

#include <algorithm>

namespace talvex::map {

namespace {

// Map pixels on a bucket's side: a screen of 320 × 240 meets about six.
constexpr int64_t BucketSide = 128;

} // namespace

void SpriteGrid::Reset(int64_t width, int64_t height) {
    // Rounds up, so a partly covered edge has its own bucket: 320 pixels give (320 + 127) / 128 =
    // 3 columns. At least one remains for an empty map, which the clamps in Column and Row need.
    columns_ = std::max<int64_t>(1, (width + BucketSide - 1) / BucketSide);
    rows_ = std::max<int64_t>(1, (height + BucketSide - 1) / BucketSide);
    buckets_.assign(static_cast<size_t>(columns_ * rows_), {});
    places_.clear();
}

int64_t SpriteGrid::Column(int64_t x) const {
    return std::clamp<int64_t>(x / BucketSide, 0, columns_ - 1);
}

int64_t SpriteGrid::Row(int64_t y) const {
    return std::clamp<int64_t>(y / BucketSide, 0, rows_ - 1);
}

uint32_t SpriteGrid::BucketOf(int64_t x, int64_t y) const {
    return static_cast<uint32_t>(Row(y) * columns_ + Column(x));
}

void SpriteGrid::Add(int64_t x, int64_t y) {
    const uint32_t bucket = BucketOf(x, y);
    std::vector<uint32_t>& list = buckets_[bucket];
    places_.push_back(Place{bucket, static_cast<uint32_t>(list.size())});
    list.push_back(static_cast<uint32_t>(places_.size() - 1));
}

// Moves the list's last entry into the freed slot. The sprite's own place is left stale, so the
// caller must overwrite or erase it.
void SpriteGrid::Unlist(uint32_t sprite) {
    const Place place = places_[sprite];
    std::vector<uint32_t>& list = buckets_[place.bucket];
    const uint32_t last = list.back();
    list[place.slot] = last;
    places_[last].slot = place.slot;
    list.pop_back();
}

void SpriteGrid::Move(uint32_t sprite, int64_t x, int64_t y) {
    const uint32_t bucket = BucketOf(x, y);
    if (sprite >= places_.size() || places_[sprite].bucket == bucket)
        return;
    Unlist(sprite);
    std::vector<uint32_t>& list = buckets_[bucket];
    places_[sprite] = Place{bucket, static_cast<uint32_t>(list.size())};
    list.push_back(sprite);
}

void SpriteGrid::Remove(uint32_t sprite) {
    if (sprite >= places_.size())
        return;
    Unlist(sprite);
    // Erasing shifts the later places down by one, so the numbers in the buckets must follow: with
    // 2 gone, 3 becomes 2. Slots stay as they are.
    places_.erase(places_.begin() + sprite);
    // The last sprite leaving renumbers nobody (a map's persons are given
    // back from the last).
    if (sprite == places_.size())
        return;
    for (std::vector<uint32_t>& list : buckets_)
        for (uint32_t& listed : list)
            listed -= listed > sprite ? 1 : 0;
}

void SpriteGrid::Near(int64_t left, int64_t top, int64_t right, int64_t bottom,
                      std::vector<uint32_t>& sprites) const {
    // Rejected before clamping, which could put reversed edges into the same bucket.
    if (right < left || bottom < top)
        return;
    const int64_t lastColumn = Column(right);
    const int64_t lastRow = Row(bottom);
    for (int64_t row = Row(top); row <= lastRow; ++row)
        for (int64_t column = Column(left); column <= lastColumn; ++column) {
            const std::vector<uint32_t>& list =
                buckets_[static_cast<size_t>(row * columns_ + column)];
            sprites.insert(sprites.end(), list.begin(), list.end());
        }
}

} // namespace talvex::map
