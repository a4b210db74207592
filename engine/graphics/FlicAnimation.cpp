/*
 * Decodes a FLIC file one frame at a time into indices_ and palette_, which carry over between
 * frames because delta chunks state only changes. Open reads the header and sets the file offsets.
 * DecodeNextFrame reads the frame at frameOffset_, moves that offset on or back to the loop point,
 * and passes the chunks to ApplyChunk, which picks a decoder. A decoder returns false when its
 * data runs out or would leave the image; that ends the frame but not the playback.
 * RenderNextFrame also turns the indices into colours. Open must succeed before the first decode.
 */
#include "graphics/FlicAnimation.h"

#include <algorithm>
#include <cstring>

namespace talvex::graphics {

namespace {

constexpr size_t HeaderSize = 128;
constexpr size_t FrameHeaderSize = 16;
constexpr size_t ChunkHeaderSize = 6;
constexpr uint32_t FliMagic = 0xAF11;

enum ChunkType : uint16_t {
    DeltaFlc = 7,
    Color256 = 4,
    Color64 = 11,
    DeltaFli = 12,
    Black = 13,
    ByteRun = 15,
    FliCopy = 16,
};

// Joins single bytes, low byte first, so neither alignment nor the machine's byte order matters:
// 0x11 0xAF gives 0xAF11.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Bounds-checked reading through one chunk's data.
class ChunkReader {
public:
    ChunkReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Byte(uint8_t& out) {
        if (pos_ >= size_)
            return false;
        out = data_[pos_++];
        return true;
    }
    // Sign-extends the byte, so 0xFE becomes -2; the decoders tell two kinds of packet apart by
    // this sign.
    bool SignedByte(int& out) {
        uint8_t b;
        if (!Byte(b))
            return false;
        out = static_cast<int8_t>(b);
        return true;
    }
    bool Word(uint16_t& out) {
        if (size_ - pos_ < 2)
            return false;
        out = U16(data_ + pos_);
        pos_ += 2;
        return true;
    }
    // Pointer to the next `count` bytes, or null when fewer are left.
    const uint8_t* Take(size_t count) {
        // A subtraction, because pos_ + count could overflow for a large count.
        if (size_ - pos_ < count)
            return nullptr;
        const uint8_t* p = data_ + pos_;
        pos_ += count;
        return p;
    }

private:
    // Borrowed from the caller, so a reader must not outlive the frame data.
    const uint8_t* data_;
    size_t size_;
    // Never passes size_, which keeps size_ - pos_ from wrapping below zero.
    size_t pos_ = 0;
};

} // namespace

bool FlicAnimation::Open(FilePtr file) {
    if (!file)
        return false;
    // Cleared first, so that a failure further down leaves the animation closed even if another
    // file was open before.
    open_ = false;
    frameData_.clear();
    file_ = std::move(file);
    std::FILE* f = file_.get();
    // Frame offsets count from this position, not from the start of the file.
    long start = std::ftell(f);
    if (start < 0 || std::fseek(f, 0, SEEK_END) != 0)
        return false;
    fileEnd_ = std::ftell(f);
    uint8_t header[HeaderSize];
    if (std::fseek(f, start, SEEK_SET) != 0 || std::fread(header, 1, HeaderSize, f) != HeaderSize)
        return false;

    int depth = U16(header + 12);
    int width = U16(header + 8);
    int height = U16(header + 10);
    if (depth != 8 || width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        return false;

    width_ = width;
    height_ = height;
    frameCount_ = U16(header + 6);
    uint32_t firstOffset = U32(header + 80);
    uint32_t secondOffset = U32(header + 84);
    // Clamped because a larger value would not fit the int.
    speed_ = static_cast<int>(std::min<uint32_t>(U32(header + 16), 0x7FFFFFFF));
    if (firstOffset == 0) {
        // The older FLI kind has no frame offsets: its frames follow the
        // header, and its speed counts 1/70 seconds.
        firstOffset = HeaderSize;
        // Any value found there is dropped, so the loop point is learnt while decoding.
        secondOffset = 0;
        // Integer division: a header speed of 5 becomes 5000 / 70 = 71 ms.
        if (U16(header + 4) == FliMagic)
            speed_ = U16(header + 16) * 1000 / 70;
    }
    frameOffset_ = start + static_cast<long>(firstOffset);
    // Without a second frame offset the loop point is learnt from the first
    // frame's size; until then it is the first frame.
    loopOffsetKnown_ = secondOffset != 0;
    loopOffset_ = start + static_cast<long>(loopOffsetKnown_ ? secondOffset : firstOffset);
    // The decoders rely on exactly width * height entries. The first frame's changes apply to a
    // picture of index 0.
    indices_.assign(static_cast<size_t>(width_) * height_, 0);
    frameCounter_ = 0;
    open_ = true;
    return true;
}

// False only when nothing is open. A frame that cannot be read or is damaged still returns true
// and leaves the earlier picture, wholly or in part.
bool FlicAnimation::DecodeNextFrame() {
    if (!open_)
        return false;
    std::FILE* f = file_.get();
    // This call decodes the frame at the old offset. frameOffset_ is moved before any chunk is
    // decoded, so the returns below all leave it ready for the next call.
    long current = frameOffset_;
    uint8_t header[FrameHeaderSize];
    // Where long has 32 bits a large offset from the file can turn negative, so both ends are
    // tested before seeking.
    bool haveHeader = current >= 0 && current <= fileEnd_ &&
                      std::fseek(f, current, SEEK_SET) == 0 &&
                      std::fread(header, 1, FrameHeaderSize, f) == FrameHeaderSize;
    uint32_t frameSize = haveHeader ? U32(header) : 0;

    frameCounter_ += 1;
    // With a frameCount_ of 3, the fourth call sets the counter back to 1 and sends the fifth to
    // the loop point, but still decodes the ring frame found at current.
    if (frameCounter_ > frameCount_) {
        frameCounter_ = 1;
        frameOffset_ = loopOffset_;
    } else if (!haveHeader) {
        // Nothing more to read: go back to the loop point.
        frameOffset_ = loopOffset_;
    } else {
        // The maximum steps over at least the 16 header bytes; a frame size of 0 would otherwise
        // hold the offset in place for good.
        frameOffset_ = current + static_cast<long>(std::max<uint32_t>(frameSize, FrameHeaderSize));
    }
    // Files without a second frame offset loop to the frame after the first.
    if (!loopOffsetKnown_ && frameCounter_ == 1 && haveHeader && frameOffset_ != loopOffset_) {
        // With frames starting at 128 and a first frame of 500 bytes, the loop point becomes 628.
        // After a wrap the two offsets are equal, so this is not reached.
        loopOffset_ = frameOffset_;
        loopOffsetKnown_ = true;
    }
    // A frame without data repeats the picture. The test also keeps the subtraction below from
    // wrapping for sizes under 16.
    if (!haveHeader || frameSize <= FrameHeaderSize)
        return true;

    // Read what the file holds of the frame; a frame cut short decodes up to
    // its first incomplete chunk.
    long dataStart = current + static_cast<long>(FrameHeaderSize);
    size_t wanted = frameSize - FrameHeaderSize;
    size_t available = static_cast<size_t>(std::max<long>(0, fileEnd_ - dataStart));
    // Limited by what is left in the file, so a huge frame size in a header cannot ask for that
    // much memory.
    frameData_.resize(std::min(wanted, available));
    size_t got = std::fread(frameData_.data(), 1, frameData_.size(), f);
    frameData_.resize(got);

    int chunks = U16(header + 6);
    size_t pos = 0;
    for (int i = 0; i < chunks; ++i) {
        if (frameData_.size() - pos < ChunkHeaderSize)
            break;
        uint32_t chunkSize = U32(frameData_.data() + pos);
        uint16_t type = U16(frameData_.data() + pos + 4);
        // A chunk's size includes its own 6-byte header. A smaller value would wrap the length
        // passed on, and 0 would never advance pos.
        if (chunkSize < ChunkHeaderSize || chunkSize > frameData_.size() - pos)
            break;
        // Whatever the failed chunk and those before it have written stays in the picture.
        if (!ApplyChunk(type, frameData_.data() + pos + ChunkHeaderSize,
                        chunkSize - ChunkHeaderSize))
            break;
        pos += chunkSize;
    }
    return true;
}

bool FlicAnimation::RenderNextFrame(RGBA* buffer) {
    if (!DecodeNextFrame())
        return false;
    // Colours are looked up after all chunks are applied, so a frame that changes only the palette
    // still recolours the whole picture.
    for (size_t i = 0; i < indices_.size(); ++i) {
        const PaletteEntry& entry = palette_[indices_[i]];
        buffer[i] = RGBA{entry.red, entry.green, entry.blue, 255};
    }
    return true;
}

bool FlicAnimation::ApplyChunk(uint16_t type, const uint8_t* data, size_t size) {
    switch (type) {
    case Color256:
        return DecodePalette(data, size, 0);
    // These components have 6 bits; the shift by 2 brings 63 up to 252.
    case Color64:
        return DecodePalette(data, size, 2);
    case Black:
        std::fill(indices_.begin(), indices_.end(), 0);
        return true;
    case FliCopy:
        return DecodeCopy(data, size);
    case ByteRun:
        return DecodeByteRun(data, size);
    case DeltaFli:
        return DecodeDeltaFli(data, size);
    case DeltaFlc:
        return DecodeDeltaFlc(data, size);
    // Unknown types count as done, so the chunks after them are still decoded.
    default:
        return true;
    }
}

bool FlicAnimation::DecodePalette(const uint8_t* data, size_t size, int shift) {
    ChunkReader in(data, size);
    uint16_t packets;
    if (!in.Word(packets))
        return false;
    // Runs on across packets: skip 0 with count 10, then skip 5, writes entries 0 to 9 and
    // continues at 15.
    int index = 0;
    for (int p = 0; p < packets; ++p) {
        uint8_t skip, countByte;
        if (!in.Byte(skip) || !in.Byte(countByte))
            return false;
        index += skip;
        // A byte cannot hold 256, so 0 means a full palette.
        int count = countByte == 0 ? 256 : countByte;
        const uint8_t* rgb = in.Take(static_cast<size_t>(count) * 3);
        if (!rgb)
            return false;
        for (int c = 0; c < count; ++c, ++index) {
            // Tested per entry, so a packet that runs past the end still stores its colours up to
            // 255.
            if (index > 255)
                return false;
            palette_[index] = PaletteEntry{static_cast<uint8_t>(rgb[3 * c] << shift),
                                           static_cast<uint8_t>(rgb[3 * c + 1] << shift),
                                           static_cast<uint8_t>(rgb[3 * c + 2] << shift)};
        }
    }
    return true;
}

// Too little data fills the picture from the top and then reports failure; surplus bytes are
// ignored.
bool FlicAnimation::DecodeCopy(const uint8_t* data, size_t size) {
    std::memcpy(indices_.data(), data, std::min(size, indices_.size()));
    return size >= indices_.size();
}

bool FlicAnimation::DecodeByteRun(const uint8_t* data, size_t size) {
    ChunkReader in(data, size);
    for (int y = 0; y < height_; ++y) {
        uint8_t* line = indices_.data() + static_cast<size_t>(y) * width_;
        uint8_t packetCount;
        // Read only to step over it: a line ends when width_ pixels are filled, not after a number
        // of packets.
        if (!in.Byte(packetCount))
            return false;
        int x = 0;
        // A count of 0 writes nothing but uses up a byte, so the loop still ends when the data
        // does.
        while (x < width_) {
            int count;
            if (!in.SignedByte(count))
                return false;
            // Positive repeats and negative copies: 5 then 9 writes five 9s, while -3 copies the
            // next three bytes. The delta decoders use the signs the other way round.
            if (count > 0) {
                uint8_t value;
                if (!in.Byte(value) || count > width_ - x)
                    return false;
                std::memset(line + x, value, static_cast<size_t>(count));
                x += count;
            } else if (count < 0) {
                const uint8_t* bytes = in.Take(static_cast<size_t>(-count));
                if (!bytes || -count > width_ - x)
                    return false;
                std::memcpy(line + x, bytes, static_cast<size_t>(-count));
                x += -count;
            }
        }
    }
    return true;
}

bool FlicAnimation::DecodeDeltaFli(const uint8_t* data, size_t size) {
    ChunkReader in(data, size);
    uint16_t first, lines;
    if (!in.Word(first) || !in.Word(lines))
        return false;
    // Lines outside this range keep the pixels of the previous frame.
    for (int y = first; y < first + lines; ++y) {
        if (y >= height_)
            return false;
        uint8_t* line = indices_.data() + static_cast<size_t>(y) * width_;
        uint8_t packets;
        if (!in.Byte(packets))
            return false;
        int x = 0;
        for (int p = 0; p < packets; ++p) {
            uint8_t skip;
            int count;
            if (!in.Byte(skip) || !in.SignedByte(count))
                return false;
            // Skipped pixels keep their old values. The skip can carry x beyond width_, so the
            // branches below test x before relying on width_ - x.
            x += skip;
            if (count > 0) {
                const uint8_t* bytes = in.Take(static_cast<size_t>(count));
                if (!bytes || x > width_ || count > width_ - x)
                    return false;
                std::memcpy(line + x, bytes, static_cast<size_t>(count));
                x += count;
            } else if (count < 0) {
                uint8_t value;
                if (!in.Byte(value) || x > width_ || -count > width_ - x)
                    return false;
                std::memset(line + x, value, static_cast<size_t>(-count));
                x += -count;
            }
        }
    }
    return true;
}

bool FlicAnimation::DecodeDeltaFlc(const uint8_t* data, size_t size) {
    ChunkReader in(data, size);
    uint16_t lines;
    if (!in.Word(lines))
        return false;
    long y = 0;
    for (int l = 0; l < lines; ++l) {
        uint16_t word;
        // Opcode words come before the packet count.
        for (;;) {
            if (!in.Word(word))
                return false;
            // The top two bits choose the meaning: 3 skips lines, 2 sets a line's last pixel, and
            // 0 gives the packet count that ends the opcodes.
            int top = word >> 14;
            if (top == 3) {
                // The signed word is minus the number of lines to skip: 0xFFFE is -2, so y grows
                // by 2.
                y += -static_cast<int16_t>(word);
            } else if (top == 2) {
                if (y < 0 || y >= height_)
                    return false;
                // Packets write pixels in pairs, so the last pixel of an odd width has its own
                // opcode: 0x8007 stores 7 there.
                indices_[static_cast<size_t>(y) * width_ + width_ - 1] =
                    static_cast<uint8_t>(word & 0xFF);
            } else if (top == 0) {
                break;
            } else {
                return false;
            }
        }
        if (y < 0 || y >= height_)
            return false;
        uint8_t* line = indices_.data() + static_cast<size_t>(y) * width_;
        long x = 0;
        for (int p = 0; p < word; ++p) {
            uint8_t skip;
            int count;
            if (!in.Byte(skip) || !in.SignedByte(count))
                return false;
            x += skip;
            if (count > 0) {
                // Counts are in pairs: 3 copies 6 bytes, and -3 repeats one pair over 6 pixels.
                size_t bytes = static_cast<size_t>(count) * 2;
                const uint8_t* pairs = in.Take(bytes);
                if (!pairs || x + static_cast<long>(bytes) > width_)
                    return false;
                std::memcpy(line + x, pairs, bytes);
                x += static_cast<long>(bytes);
            } else if (count < 0) {
                const uint8_t* pair = in.Take(2);
                if (!pair || x + 2L * -count > width_)
                    return false;
                for (int i = 0; i < -count; ++i) {
                    line[x++] = pair[0];
                    line[x++] = pair[1];
                }
            }
        }
        // The finished line counts as one, so a later line skip is added on top of it.
        ++y;
    }
    return true;
}

} // namespace talvex::graphics
