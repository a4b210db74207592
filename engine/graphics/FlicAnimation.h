#pragma once
// A FLIC animation (.flc, .fli) decoded one frame at a time into an 8-bit
// index buffer with a 256-colour palette. Owns the file once it is open.
//
// One pass shows frames 1..N; frame N+1 in the file is the ring frame that
// turns frame N back into frame 1, after which decoding continues with the
// second frame. Damaged frames are decoded up to the first chunk that runs
// past the frame, the file or the index buffer; nothing is written outside
// the buffers.
#include "common/Color.h"
#include "common/FileHandle.h"

#include <array>
#include <cstdint>
#include <vector>

namespace talvex::graphics {

class FlicAnimation {
public:
    struct PaletteEntry {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
    };

    // Largest width or height accepted.
    static constexpr int MaxSide = 16384;

    FlicAnimation() = default;
    FlicAnimation(const FlicAnimation&) = delete;
    FlicAnimation& operator=(const FlicAnimation&) = delete;

    // Takes the file and reads the 128-byte header at its current position.
    // Refuses a depth other than 8 and a width or height of 0 or above
    // MaxSide. A null file does nothing.
    bool Open(FilePtr file);
    bool IsOpen() const { return open_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Milliseconds per frame.
    int Speed() const { return speed_; }
    int FrameCount() const { return frameCount_; }
    // Frames decoded in the current pass (1 again after the ring frame).
    int FrameCounter() const { return frameCounter_; }

    // Decodes the next frame into the index buffer and palette.
    bool DecodeNextFrame();
    // Decodes the next frame and writes width × height opaque pixels.
    bool RenderNextFrame(RGBA* buffer);

    const std::vector<uint8_t>& Indices() const { return indices_; }
    const std::array<PaletteEntry, 256>& Palette() const { return palette_; }

private:
    bool ApplyChunk(uint16_t type, const uint8_t* data, size_t size);
    bool DecodePalette(const uint8_t* data, size_t size, int shift);
    bool DecodeByteRun(const uint8_t* data, size_t size);
    bool DecodeDeltaFli(const uint8_t* data, size_t size);
    bool DecodeDeltaFlc(const uint8_t* data, size_t size);
    bool DecodeCopy(const uint8_t* data, size_t size);

    bool open_ = false;
    int width_ = 0;
    int height_ = 0;
    int speed_ = 0;
    int frameCount_ = 0;
    int frameCounter_ = 0;
    std::vector<uint8_t> indices_;
    std::array<PaletteEntry, 256> palette_{};
    FilePtr file_;
    long fileEnd_ = 0;
    long frameOffset_ = 0;
    long loopOffset_ = 0;
    bool loopOffsetKnown_ = false;
    std::vector<uint8_t> frameData_;
};

} // namespace talvex::graphics
