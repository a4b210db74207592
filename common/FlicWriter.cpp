/*
 * Encodes frames of palette indices into a complete FLC file in memory. Sizes and offsets come
 * before the data they describe, so they are first written as zeros and patched once known; every
 * begin function therefore needs its matching end with the same start. Later pictures are stored
 * as differences, worked out line by line in pixel pairs. The caller's buffer is replaced only on
 * success.
 */
#include "common/FlicWriter.h"

#include "common/ByteWriter.h"

namespace talvex {

namespace {

constexpr unsigned FlcType = 0xAF12;
constexpr unsigned FrameType = 0xF1FA;
constexpr unsigned ChunkColor256 = 4;
constexpr unsigned ChunkDeltaFlc = 7;
constexpr unsigned ChunkByteRun = 15;
// Packet counts are signed bytes whose sign selects run or literal, so 127 is the longest that
// fits both ways.
constexpr int MaxPacket = 127;
constexpr int MaxColumnSkip = 254; // even, so pairs stay aligned
// Negated, this is 0xC000, whose two top bits mark a line skip. A longer skip would clear the
// second bit: -16385 is 0xBFFF, which reads as a last-pixel word.
constexpr int MaxLineSkip = 16384;

using Line = const uint8_t*;

void BeginChunk(ByteWriter& out, size_t& start, unsigned type) {
    start = out.Size();
    out.U32(0);
    out.U16(type);
}

// Pads the chunk to an even length and counts the pad byte, as well as the six-byte header, in the
// size.
void EndChunk(ByteWriter& out, size_t start) {
    if ((out.Size() - start) % 2)
        out.U8(0);
    out.PatchU32(start, static_cast<uint32_t>(out.Size() - start));
}

void ColorChunk(ByteWriter& out, const FlicPalette& palette) {
    size_t start = 0;
    BeginChunk(out, start, ChunkColor256);
    out.U16(1); // one packet
    out.U8(0);  // skip no colours
    out.U8(0);  // 0 stands for all 256
    for (const FlicColor& color : palette) {
        out.U8(color.red);
        out.U8(color.green);
        out.U8(color.blue);
    }
    EndChunk(out, start);
}

void ByteRunLine(ByteWriter& out, Line line, int width) {
    ByteWriter packets;
    int count = 0;
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < MaxPacket && line[x + run] == line[x])
            ++run;
        if (run >= 2) {
            packets.U8(run);
            packets.U8(line[x]);
            x += run;
        } else {
            // literal bytes until a run of three starts
            int length = 0;
            // A pair inside a literal is left there, as a packet of its own would save nothing.
            // The first byte never starts a run here, so length is at least 1 and the outer loop
            // advances.
            while (x + length < width && length < MaxPacket) {
                int i = x + length;
                if (i + 2 < width && line[i] == line[i + 1] && line[i] == line[i + 2])
                    break;
                ++length;
            }
            packets.U8(static_cast<uint8_t>(-length));
            packets.Bytes(line + x, length);
            x += length;
        }
        ++count;
    }
    out.U8(count > 255 ? 0 : count); // readers recount from the sizes
    out.Bytes(packets.Data().data(), packets.Size());
}

void ByteRunChunk(ByteWriter& out, const std::vector<uint8_t>& frame, int width, int height) {
    size_t start = 0;
    BeginChunk(out, start, ChunkByteRun);
    for (int y = 0; y < height; ++y)
        ByteRunLine(out, frame.data() + static_cast<size_t>(y) * width, width);
    EndChunk(out, start);
}

// Also used on one line against itself shifted by two bytes, to ask whether a pair equals the next
// one.
bool PairEqual(Line a, Line b, int pair) {
    return a[2 * pair] == b[2 * pair] && a[2 * pair + 1] == b[2 * pair + 1];
}

// Packets of one line of a DELTA_FLC chunk, in pixel pairs; returns the
// number of packets written.
int DeltaLinePackets(ByteWriter& out, Line previous, Line current, int width) {
    // With an odd width the last pixel belongs to no pair; DeltaChunk handles it.
    int pairs = width / 2;
    int packets = 0;
    int x = 0; // pixel where the next packet's column skip starts
    int pair = 0;
    while (pair < pairs) {
        if (PairEqual(previous, current, pair)) {
            ++pair;
            continue;
        }
        int skip = 2 * pair - x;
        // The skip is even, so above 254 it is at least 256 and the copied pair still lies before
        // the change. A skip of 300 becomes 254, one copied pair, then 44.
        while (skip > MaxColumnSkip) {
            // an unchanged pair copied as it is carries the skip further
            out.U8(MaxColumnSkip);
            out.U8(1);
            out.Bytes(current + x + MaxColumnSkip, 2);
            ++packets;
            x += MaxColumnSkip + 2;
            skip -= MaxColumnSkip + 2;
        }
        // the changed span, bridging gaps of one unchanged pair
        int end = pair + 1;
        // Copying one unchanged pair costs two bytes, the same as the skip and count of a new
        // packet, so a gap that short is not worth splitting at.
        while (end < pairs && (!PairEqual(previous, current, end) ||
                               (end + 1 < pairs && !PairEqual(previous, current, end + 1))))
            ++end;
        bool first = true;
        int p = pair;
        while (p < end) {
            int run = 1;
            while (p + run < end && run < MaxPacket && current[2 * (p + run)] == current[2 * p] &&
                   current[2 * (p + run) + 1] == current[2 * p + 1])
                ++run;
            // Only the first packet of a span skips; the others continue where the last one ended.
            out.U8(first ? skip : 0);
            first = false;
            if (run >= 2) {
                out.U8(static_cast<uint8_t>(-run));
                out.Bytes(current + 2 * p, 2);
                p += run;
            } else {
                int length = 0;
                while (p + length < end && length < MaxPacket) {
                    int q = p + length;
                    // Three equal pairs in a row end the literal, so that the next packet can be a
                    // run.
                    if (q + 2 < end && PairEqual(current, current + 2, q) &&
                        PairEqual(current, current + 2, q + 1))
                        break;
                    ++length;
                }
                out.U8(length);
                out.Bytes(current + 2 * p, 2 * length);
                p += length;
            }
            ++packets;
        }
        x = 2 * end;
        pair = end;
    }
    return packets;
}

// False when the frames are equal, and then nothing is written.
bool DeltaChunk(ByteWriter& out, const std::vector<uint8_t>& previous,
                const std::vector<uint8_t>& current, int width, int height) {
    // Built apart because the line count comes first, and so that equal frames leave out
    // untouched.
    ByteWriter body;
    int lines = 0;
    int skipped = 0;
    for (int y = 0; y < height; ++y) {
        Line before = previous.data() + static_cast<size_t>(y) * width;
        Line after = current.data() + static_cast<size_t>(y) * width;
        ByteWriter packets;
        int count = DeltaLinePackets(packets, before, after, width);
        bool lastChanged = (width % 2) && before[width - 1] != after[width - 1];
        // Unchanged lines are only counted, and written as a skip when a changed line follows;
        // those at the bottom are never written.
        if (count == 0 && !lastChanged) {
            ++skipped;
            continue;
        }
        while (skipped > 0) {
            int step = skipped < MaxLineSkip ? skipped : MaxLineSkip;
            body.U16(static_cast<uint16_t>(-step));
            skipped -= step;
        }
        // The top bits 10 mark a word that sets the last pixel. The packet count must still
        // follow, even when it is 0, because it ends the line's words.
        if (lastChanged)
            body.U16(0x8000 | after[width - 1]);
        body.U16(count);
        body.Bytes(packets.Data().data(), packets.Size());
        ++lines;
    }
    if (lines == 0)
        return false;
    size_t start = 0;
    BeginChunk(out, start, ChunkDeltaFlc);
    out.U16(lines);
    out.Bytes(body.Data().data(), body.Size());
    EndChunk(out, start);
    return true;
}

void BeginFrame(ByteWriter& out, size_t& start) {
    start = out.Size();
    out.U32(0);
    out.U16(FrameType);
    out.U16(0);
    out.Zeros(8);
}

// The chunk count sits at offset 6, after the four-byte size and the two-byte type.
void EndFrame(ByteWriter& out, size_t start, unsigned chunks) {
    out.PatchU32(start, static_cast<uint32_t>(out.Size() - start));
    out.PatchU16(start + 6, chunks);
}

void DeltaFrame(ByteWriter& out, const std::vector<uint8_t>& previous,
                const std::vector<uint8_t>& current, int width, int height) {
    size_t start = 0;
    BeginFrame(out, start);
    // The chunk is written while the arguments are evaluated, so EndFrame sees its full size.
    // Equal frames leave a bare 16-byte header with no chunks.
    EndFrame(out, start, DeltaChunk(out, previous, current, width, height) ? 1 : 0);
}

} // namespace

bool EncodeFlc(int width, int height, uint32_t millisecondsPerFrame, const FlicPalette& palette,
               const std::vector<std::vector<uint8_t>>& frames, std::vector<uint8_t>& bytes) {
    if (width <= 0 || height <= 0 || width > MaxFlicSide || height > MaxFlicSide ||
        frames.empty() || frames.size() > MaxFlicFrames)
        return false;
    // The encoders index the frames without bounds checks and rely on this.
    for (const std::vector<uint8_t>& frame : frames)
        if (frame.size() != static_cast<size_t>(width) * height)
            return false;

    ByteWriter out;
    out.U32(0); // file size, patched below
    out.U16(FlcType);
    // The ring frame is not counted.
    out.U16(static_cast<unsigned>(frames.size()));
    out.U16(width);
    out.U16(height);
    out.U16(8); // bits per pixel
    out.U16(3); // written completely, header updated
    out.U32(millisecondsPerFrame);
    out.Zeros(18);
    out.U16(1); // pixel aspect 1:1
    out.U16(1);
    // The offsets must start at byte 80; 42 bytes are written so far, so this adds 38.
    out.Zeros(80 - out.Size());
    out.U32(0); // first frame offset, patched below
    out.U32(0); // second frame offset
    out.Zeros(128 - out.Size());

    size_t first = out.Size();
    size_t start = 0;
    BeginFrame(out, start);
    ColorChunk(out, palette);
    ByteRunChunk(out, frames[0], width, height);
    EndFrame(out, start, 2);
    // With a single frame this is where the ring frame starts.
    size_t second = out.Size();

    for (size_t i = 1; i < frames.size(); ++i)
        DeltaFrame(out, frames[i - 1], frames[i], width, height);
    DeltaFrame(out, frames.back(), frames.front(), width, height); // the ring frame

    // Sizes patched earlier were cut to 32 bits; any that did not fit also make the whole file too
    // large, so none gets out.
    if (out.Size() > UINT32_MAX)
        return false;
    out.PatchU32(0, static_cast<uint32_t>(out.Size()));
    out.PatchU32(80, static_cast<uint32_t>(first));
    out.PatchU32(84, static_cast<uint32_t>(second));
    bytes = out.Take();
    return true;
}

} // namespace talvex
