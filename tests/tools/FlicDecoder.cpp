/*
 * Turns an FLC file back into a palette and a list of index pictures. DecodeFlic checks the
 * header, walks the frames and passes each chunk's payload to Chunk through a Reader bounded to
 * that chunk. The chunks of all frames modify one shared pixel buffer, so frames have to be
 * decoded in order from the first, and a copy of the buffer is kept after each. The first mismatch
 * ends decoding with false and leaves the output partly filled.
 */
#include "FlicDecoder.h"

#include "ToolRunner.h"

namespace talvex::test {

namespace {

// Reading at the end yields 0 and clears ok, which then stays false. Callers can therefore read
// several values and test ok once afterwards.
struct Reader {
    const std::vector<uint8_t>& b;
    size_t at;
    size_t end;
    bool ok = true;
    unsigned U8() {
        if (at >= end) {
            ok = false;
            return 0;
        }
        return b[at++];
    }
    unsigned U16() {
        // The low byte is read in a statement of its own because the operands of | have no fixed
        // evaluation order.
        unsigned lo = U8();
        return lo | (U8() << 8);
    }
};

// Applies one chunk payload: type 4 sets colours, 15 rewrites the whole picture and 7 changes
// parts of it. The Reader is taken by value, so the caller moves on by the chunk's stated size,
// not by what was consumed here.
bool Chunk(Reader r, unsigned type, DecodedFlic& f, std::vector<uint8_t>& pixels) {
    int w = f.width, h = f.height;
    if (type == 4) {
        unsigned packets = r.U16();
        unsigned index = 0;
        for (unsigned p = 0; p < packets && r.ok; ++p) {
            index += r.U8();
            unsigned count = r.U8();
            // A byte cannot hold 256, so 0 stands for it.
            if (count == 0)
                count = 256;
            for (unsigned i = 0; i < count && r.ok; ++i, ++index)
                for (int c = 0; c < 3; ++c) {
                    unsigned v = r.U8();
                    // Colours past the last entry are still read but not stored, which keeps the
                    // cursor in step and the palette within bounds.
                    if (index < 256)
                        f.palette[index * 3 + c] = static_cast<uint8_t>(v);
                }
        }
        return r.ok;
    }
    if (type == 15) {
        for (int y = 0; y < h; ++y) {
            // The packet count at the start of a line is ignored; the line ends once w pixels are
            // filled.
            r.U8();
            int x = 0;
            while (x < w && r.ok) {
                // Positive repeats one byte and negative copies literals: 5 is a run of five, 0xFD
                // (-3) is three literal pixels. Chunk type 7 uses the signs the other way round.
                int n = static_cast<int8_t>(r.U8());
                if (n > 0) {
                    uint8_t v = static_cast<uint8_t>(r.U8());
                    for (int i = 0; i < n; ++i, ++x)
                        if (x >= w)
                            return false;
                        else
                            pixels[y * w + x] = v;
                } else if (n < 0) {
                    for (int i = 0; i < -n; ++i, ++x)
                        if (x >= w)
                            return false;
                        else
                            pixels[y * w + x] = static_cast<uint8_t>(r.U8());
                } else {
                    return false;
                }
            }
        }
        return r.ok;
    }
    if (type == 7) {
        unsigned lines = r.U16();
        int y = 0;
        for (unsigned l = 0; l < lines && r.ok; ++l) {
            unsigned word = r.U16();
            while ((word & 0xC000) == 0xC000) {
                // Both top bits set marks a line skip stored as a negative number: 0xFFFE is -2
                // and moves y down by 2.
                y += -static_cast<int16_t>(word);
                word = r.U16();
            }
            if ((word & 0xC000) == 0x8000) {
                if (y >= h)
                    return false;
                // Packets cover pixels in pairs, so the last pixel of an odd-width line has its
                // own word, with the value in the low byte.
                pixels[y * w + w - 1] = static_cast<uint8_t>(word & 0xFF);
                word = r.U16();
            }
            if ((word & 0xC000) != 0 || y >= h)
                return false;
            int x = 0;
            for (unsigned p = 0; p < word && r.ok; ++p) {
                // The skip counts from the end of the previous packet, not from the start of the
                // line.
                x += r.U8();
                int size = static_cast<int8_t>(r.U8());
                if (size > 0) {
                    for (int i = 0; i < 2 * size; ++i, ++x)
                        if (x >= w)
                            return false;
                        else
                            pixels[y * w + x] = static_cast<uint8_t>(r.U8());
                } else if (size < 0) {
                    uint8_t a = static_cast<uint8_t>(r.U8()), b = static_cast<uint8_t>(r.U8());
                    for (int i = 0; i < -size; ++i, x += 2)
                        if (x + 1 >= w)
                            return false;
                        else
                            pixels[y * w + x] = a, pixels[y * w + x + 1] = b;
                } else {
                    return false; // the encoder never writes empty packets
                }
            }
            ++y;
        }
        return r.ok;
    }
    return false;
}

} // namespace

bool DecodeFlic(const std::vector<uint8_t>& file, int count, DecodedFlic& f) {
    if (file.size() < 128 || U32At(file, 0) != file.size() || U16At(file, 4) != 0xAF12 ||
        U16At(file, 12) != 8)
        return false;
    f.frames = U16At(file, 6);
    f.width = U16At(file, 8);
    f.height = U16At(file, 10);
    f.speed = U32At(file, 16);
    // The header gives the offsets of the first frame and of the second, where playback resumes
    // after the ring frame.
    size_t current = U32At(file, 80), loop = U32At(file, 84);
    std::vector<uint8_t> pixels(static_cast<size_t>(f.width) * f.height, 0);
    int counter = 0;
    for (int n = 0; n < count; ++n) {
        if (current + 16 > file.size())
            return false;
        uint32_t size = U32At(file, current);
        if (U16At(file, current + 4) != 0xF1FA || size < 16 || current + size > file.size())
            return false;
        unsigned chunks = U16At(file, current + 6);
        size_t at = current + 16;
        for (unsigned c = 0; c < chunks; ++c) {
            if (at + 6 > current + size)
                return false;
            uint32_t chunkSize = U32At(file, at);
            if (chunkSize < 6 || at + chunkSize > current + size)
                return false;
            if (!Chunk(Reader{file, at + 6, at + chunkSize}, U16At(file, at + 4), f, pixels))
                return false;
            at += chunkSize;
        }
        // The ring frame restores picture 1, so it counts as frame 1 of the next pass. With 3
        // frames, the fourth decoded makes counter 4, which resets it to 1 and jumps to the second
        // frame.
        if (++counter > f.frames) {
            counter = 1;
            current = loop;
        } else {
            current += size;
        }
        f.pictures.push_back(pixels);
    }
    return true;
}

} // namespace talvex::test
