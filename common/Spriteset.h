#pragma once
// The pictures of one sprite as the .rss format holds them: directions of
// equally sized frames, each with a display time, and a base rectangle
// giving the sprite's footprint. Format only; the engine makes the driver
// images (engine/map/SpritesetImages.h).
#include "common/FileHandle.h"
#include "common/Surface.h"

#include <cstdio>
#include <string>
#include <vector>

namespace talvex {

class SpritesetFrame : public Surface {
public:
    SpritesetFrame() = default;
    SpritesetFrame(int width, int height, int frameDelay = 0)
        : Surface(width, height), delay(frameDelay) {}

    // Map updates the frame is shown.
    int delay = 0;
};

struct SpritesetBase {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

class Spriteset {
public:
    using Direction = std::vector<SpritesetFrame>;

    // Reads a spriteset at the file's position; the file stays open. A
    // refused file leaves the spriteset as it was.
    bool Read(std::FILE* file);
    // The same, closing the file in every case; false with no file.
    bool Load(FilePtr file);
    // Writes version 2; false only when the file cannot be made.
    bool Save(const std::string& path) const;

    int FrameWidth() const { return frameWidth_; }
    int FrameHeight() const { return frameHeight_; }
    void SetFrameSize(int width, int height) {
        frameWidth_ = width;
        frameHeight_ = height;
    }
    const SpritesetBase& Base() const { return base_; }
    void SetBase(const SpritesetBase& base) { base_ = base; }

    int DirectionCount() const { return static_cast<int>(directions_.size()); }
    // 0 for a direction that does not exist.
    int FrameCount(int direction) const;
    // Frame (frame modulo the direction's frame count); nullptr when the
    // direction does not exist or has no frames, or frame is negative.
    const SpritesetFrame* Frame(int direction, int frame) const;
    // The index Frame() would use, or -1 when it gives nullptr.
    int WrappedFrameIndex(int direction, int frame) const;
    // The delay of exactly that frame; 0 when there is no such frame.
    int FrameDelay(int direction, int frame) const;

    std::vector<Direction>& Directions() { return directions_; }
    const std::vector<Direction>& Directions() const { return directions_; }

private:
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    SpritesetBase base_;
    std::vector<Direction> directions_;
};

} // namespace talvex
