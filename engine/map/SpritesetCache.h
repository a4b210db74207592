#pragma once
// The spritesets of the party, persons and doodads, shared by file name and
// counted: the cache owns them, the sprites hold references and give them
// back with Release.
#include "common/FileHandle.h"
#include "map/SpritesetImages.h"

#include <memory>
#include <string>
#include <vector>

namespace talvex::map {

class SpritesetCache {
public:
    // Spritesets read later get their frames' images from `images`.
    explicit SpritesetCache(ImageMaker& images) : images_(images) {}

    // The spriteset cached under `name` (the stream is then closed unread),
    // or the one read from `stream`; nullptr when that fails.
    const SpritesetImages* Load(const std::string& name, FilePtr stream);
    // Gives back one reference; ignores spritesets it does not hold.
    void Release(const SpritesetImages* spriteset);

    int EntryCount() const { return static_cast<int>(entries_.size()); }
    // The reference count of `name`, 0 when it is not cached.
    int CountOf(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        int count = 0;
        std::unique_ptr<SpritesetImages> spriteset;
    };
    ImageMaker& images_;
    std::vector<Entry> entries_;
};

} // namespace talvex::map
