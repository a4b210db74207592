#pragma once
// A spriteset as the engine draws it: the frames read from an .rss file and
// one driver image per frame, made when the spriteset is loaded.
#include "common/FileHandle.h"
#include "common/Spriteset.h"
#include "map/ImageMaker.h"

#include <vector>

namespace talvex::map {

class SpritesetImages {
public:
    // Reads the spriteset (the file is closed in every case) and makes the
    // frames' images with `images`; false, and nothing changed, for a
    // refused file.
    bool Load(FilePtr file, ImageMaker& images);

    const Spriteset& Frames() const { return spriteset_; }
    const SpritesetBase& Base() const { return spriteset_.Base(); }
    int DirectionCount() const { return spriteset_.DirectionCount(); }
    int FrameCount(int direction) const { return spriteset_.FrameCount(direction); }
    int FrameDelay(int direction, int frame) const {
        return spriteset_.FrameDelay(direction, frame);
    }
    // The image of frame (frame modulo the direction's frame count);
    // nullptr for a direction that does not exist or has no frames.
    video::Image FrameImage(int direction, int frame) const;

private:
    Spriteset spriteset_;
    std::vector<std::vector<MapImage>> images_;
};

} // namespace talvex::map
