/*
 * Keeps one loaded spriteset per name in a list, with a count of its users. Each successful Load
 * must be matched by one Release, because the spriteset and its images are destroyed when the
 * count reaches 0.
 */
#include "map/SpritesetCache.h"

namespace talvex::map {

const SpritesetImages* SpritesetCache::Load(const std::string& name, FilePtr stream) {
    for (Entry& entry : entries_) {
        if (entry.name == name) {
            ++entry.count;
            return entry.spriteset.get();
        }
    }
    auto spriteset = std::make_unique<SpritesetImages>();
    // A failed read adds no entry, so a later Load of the same name reads its own stream afresh.
    if (!spriteset->Load(std::move(stream), images_))
        return nullptr;
    // The entry holds the spriteset through a unique_ptr, so pointers already handed out stay
    // valid when the vector grows or erases another entry.
    entries_.push_back(Entry{name, 1, std::move(spriteset)});
    return entries_.back().spriteset.get();
}

void SpritesetCache::Release(const SpritesetImages* spriteset) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].spriteset.get() == spriteset) {
            if (--entries_[i].count <= 0)
                entries_.erase(entries_.begin() + static_cast<long>(i));
            return;
        }
    }
}

int SpritesetCache::CountOf(const std::string& name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name)
            return entry.count;
    }
    return 0;
}

} // namespace talvex::map
