/*
 * Reads spriteset files of versions 1 and 2 into memory, writes them back as version 2 and looks
 * up frames by direction and number. Read parses into local variables and sets the members only at
 * the end, so a refused file leaves the object as it was. FormatReader tracks the bytes left, and
 * counts from the file are checked against it before memory is taken for them. The lookups build
 * on FrameCount, so a direction out of range finds no frame.
 */
#include "common/Spriteset.h"

#include "common/FormatReader.h"
#include "common/OutputFile.h"

#include <cstring>

namespace talvex {

namespace {

constexpr size_t HeaderSize = 128;
constexpr size_t DirectionHeaderSize = 64;
constexpr size_t FrameHeaderSize = 32;
constexpr int Version1Directions = 8;
constexpr int Version1Frames = 8;
constexpr int Version1Delay = 8;

bool ValidSize(int width, int height) {
    return width >= 0 && height >= 0 && width <= MaxSurfaceSide && height <= MaxSurfaceSide;
}

// 64-bit because two 16-bit sides can give up to 65535 × 65535 × 4 = 17179344900 bytes.
uint64_t PixelBytes(int width, int height) {
    return static_cast<uint64_t>(width) * height * 4;
}

// Reads one frame's pixels; a frame of no area has none.
bool ReadPixels(FormatReader& reader, SpritesetFrame& frame) {
    return reader.Read(frame.Pixels(),
                       static_cast<size_t>(PixelBytes(frame.Width(), frame.Height())));
}

} // namespace

bool Spriteset::Read(std::FILE* file) {
    if (!file)
        return false;
    FormatReader reader(file);
    uint8_t header[HeaderSize];
    if (!reader.Read(header, sizeof header) || std::memcmp(header, ".rss", 4) != 0)
        return false;
    int version = ReadLe16(header + 4);
    if (version != 1 && version != 2)
        return false;
    int width = ReadLe16(header + 8);
    int height = ReadLe16(header + 10);
    int directionCount = ReadLe16(header + 12);
    SpritesetBase base{ReadLe16(header + 14), ReadLe16(header + 16), ReadLe16(header + 18),
                       ReadLe16(header + 20)};
    if (!ValidSize(width, height))
        return false;

    std::vector<Direction> directions;
    if (version == 1) {
        // Version 1 has no direction or frame headers, just 64 frames of pixels after the main
        // header. At 48 × 48 they take 64 × 9216 = 589824 bytes.
        if (!reader.CanHold(Version1Directions * Version1Frames, PixelBytes(width, height)))
            return false;
        directions.resize(Version1Directions);
        for (Direction& direction : directions) {
            for (int i = 0; i < Version1Frames; ++i) {
                direction.emplace_back(width, height, Version1Delay);
                if (!ReadPixels(reader, direction.back()))
                    return false;
            }
        }
    } else {
        // Each direction has at least its 64-byte header, so a count the rest of the file cannot
        // hold is refused before the resize.
        if (!reader.CanHold(directionCount, DirectionHeaderSize))
            return false;
        directions.resize(static_cast<size_t>(directionCount));
        for (Direction& direction : directions) {
            uint8_t directionHeader[DirectionHeaderSize];
            if (!reader.Read(directionHeader, sizeof directionHeader))
                return false;
            int frameCount = ReadLe16(directionHeader);
            // While the size is still 0 this counts only the 32-byte frame headers, so the pixels
            // are checked again for each frame below.
            if (!reader.CanHold(frameCount, FrameHeaderSize + PixelBytes(width, height)))
                return false;
            direction.reserve(static_cast<size_t>(frameCount));
            for (int i = 0; i < frameCount; ++i) {
                uint8_t frameHeader[FrameHeaderSize];
                if (!reader.Read(frameHeader, sizeof frameHeader))
                    return false;
                // A spriteset without a size takes it from the first frame
                // header that gives one.
                if (width == 0 || height == 0) {
                    // The size then holds for all later frames, in later directions too: after a
                    // first frame of 32 × 48, the sizes in the frame headers that follow are not
                    // read.
                    width = ReadLe16(frameHeader);
                    height = ReadLe16(frameHeader + 2);
                    if (!ValidSize(width, height))
                        return false;
                }
                if (!reader.CanHold(1, PixelBytes(width, height)))
                    return false;
                direction.emplace_back(width, height, ReadLe16(frameHeader + 4));
                if (!ReadPixels(reader, direction.back()))
                    return false;
            }
        }
    }
    frameWidth_ = width;
    frameHeight_ = height;
    base_ = base;
    directions_ = std::move(directions);
    return true;
}

// Read leaves the stream to its caller; here the handle is passed in by value and ends with the
// call, whether or not reading worked.
bool Spriteset::Load(FilePtr file) {
    return Read(file.get());
}

bool Spriteset::Save(const std::string& path) const {
    OutputFile out;
    if (!out.Open(path))
        return false;
    uint8_t header[HeaderSize] = {};
    // Always version 2, whatever was read. The results of the writes are not looked at, as
    // OutputFile keeps the first error and Commit then fails.
    std::memcpy(header, ".rss", 4);
    WriteLe16(header + 4, 2);
    WriteLe16(header + 8, static_cast<uint32_t>(frameWidth_));
    WriteLe16(header + 10, static_cast<uint32_t>(frameHeight_));
    WriteLe16(header + 12, static_cast<uint32_t>(directions_.size()));
    WriteLe16(header + 14, static_cast<uint32_t>(base_.x1));
    WriteLe16(header + 16, static_cast<uint32_t>(base_.y1));
    WriteLe16(header + 18, static_cast<uint32_t>(base_.x2));
    WriteLe16(header + 20, static_cast<uint32_t>(base_.y2));
    out.Write(header, sizeof header);

    // Frames are written at the spriteset's frame size; one of another size
    // is cropped or padded with transparent pixels so the file stays whole.
    std::vector<RGBA> row(static_cast<size_t>(frameWidth_ > 0 ? frameWidth_ : 0));
    for (const Direction& direction : directions_) {
        uint8_t directionHeader[DirectionHeaderSize] = {};
        WriteLe16(directionHeader, static_cast<uint32_t>(direction.size()));
        out.Write(directionHeader, sizeof directionHeader);
        for (const SpritesetFrame& frame : direction) {
            uint8_t frameHeader[FrameHeaderSize] = {};
            WriteLe16(frameHeader + 4, static_cast<uint32_t>(frame.delay));
            out.Write(frameHeader, sizeof frameHeader);
            for (int y = 0; y < frameHeight_; ++y) {
                for (int x = 0; x < frameWidth_; ++x)
                    row[x] = frame.Contains(x, y) ? frame.At(x, y) : RGBA{};
                out.Write(row.data(), sizeof(RGBA) * row.size());
            }
        }
    }
    return out.Commit();
}

int Spriteset::FrameCount(int direction) const {
    if (direction < 0 || direction >= DirectionCount())
        return 0;
    return static_cast<int>(directions_[static_cast<size_t>(direction)].size());
}

// With 4 frames, frame 9 gives 1. The check for 0 also keeps % from dividing by zero; -1 means
// there is no such frame.
int Spriteset::WrappedFrameIndex(int direction, int frame) const {
    int count = FrameCount(direction);
    if (count == 0 || frame < 0)
        return -1;
    return frame % count;
}

// The pointer leads into directions_ and must not be kept past a successful Read, which replaces
// them.
const SpritesetFrame* Spriteset::Frame(int direction, int frame) const {
    int index = WrappedFrameIndex(direction, frame);
    if (index < 0)
        return nullptr;
    return &directions_[static_cast<size_t>(direction)][static_cast<size_t>(index)];
}

// Does not wrap, unlike Frame: with 4 frames, number 9 gives 0 here, not the delay of frame 1.
int Spriteset::FrameDelay(int direction, int frame) const {
    if (frame < 0 || frame >= FrameCount(direction))
        return 0;
    return directions_[static_cast<size_t>(direction)][static_cast<size_t>(frame)].delay;
}

} // namespace talvex
