/*
 * Builds small WAV, MIDI, MOD and FLAC files in memory, byte by byte, and measures sound that was
 * written to disk. Each maker returns a complete file image, with sizes and checksums worked out
 * from the bytes they cover, and WriteFile puts such an image on disk. On the output side, WaitFor
 * polls the file's size until enough has arrived, after which Peak can scan a byte range of it for
 * the loudest 16-bit sample.
 */
#include "AudioFixtures.h"

#include "support/ByteWriter.h"
#include "support/Scratch.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace talvex::test {

namespace {

void PutText(Bytes& out, const char* text) {
    for (; *text; ++text)
        out.push_back(static_cast<uint8_t>(*text));
}

// The sign flips every 25 samples, so a full wave takes 50: samples 0 to 24 are -12000 and 25 to
// 49 are 12000. At 22050 samples a second that is 441 Hz.
int16_t Square(int i) {
    return (i / 25) % 2 ? 12000 : -12000;
}

// Writes bit fields most significant bit first.
class BitWriter {
public:
    // A byte reaches bytes only once 8 bits have gathered, so the widths put must add up to whole
    // bytes or the last bits stay behind in current_.
    void Put(uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            current_ = static_cast<uint8_t>((current_ << 1) | ((value >> i) & 1));
            if (++used_ == 8) {
                bytes.push_back(current_);
                current_ = 0;
                used_ = 0;
            }
        }
    }
    Bytes bytes;

private:
    uint8_t current_ = 0;
    int used_ = 0;
};

// Bitwise CRC with polynomial 0x07, start value 0 and the top bit first, as FLAC frame headers
// need.
uint8_t Crc8(const uint8_t* data, size_t size) {
    uint8_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

uint16_t Crc16(const uint8_t* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

} // namespace

// For 100 ms at 22050 Hz in stereo, frames is 2205 and dataSize is 2205 * 2 * 2 = 8820.
Bytes MakeWav(int milliseconds, int rate, int channels, bool loud) {
    const uint32_t frames = static_cast<uint32_t>(rate) * milliseconds / 1000;
    const uint32_t dataSize = frames * channels * 2;
    Bytes out;
    PutText(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes, so the 44-byte header counts as 36.
    Put32(out, 36 + dataSize);
    PutText(out, "WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, dataSize);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            Put16(out, static_cast<uint16_t>(loud ? Square(i) : 0));
    return out;
}

Bytes MakeMidi(int noteMilliseconds, int restMilliseconds) {
    // 96 ticks a quarter note at 120 beats a minute: 192 ticks a second.
    auto ticks = [](int ms) { return static_cast<uint32_t>(ms * 192 / 1000); };
    // Writes a variable-length number: 7-bit groups are collected lowest first, then sent highest
    // first with the top bit set on all but the last. 192 ticks become 0x81 0x40.
    auto putDelta = [](Bytes& out, uint32_t value) {
        uint8_t groups[5];
        int count = 0;
        do {
            groups[count++] = value & 0x7F;
            value >>= 7;
        } while (value);
        while (count-- > 0)
            out.push_back(static_cast<uint8_t>(groups[count] | (count ? 0x80 : 0)));
    };
    Bytes track;
    const uint8_t start[] = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // tempo 500000 us
                             0x00, 0xC0, 0x10,                         // drawbar organ
                             0x00, 0x90, 0x3C, 0x70};                  // note on
    track.insert(track.end(), std::begin(start), std::end(start));
    putDelta(track, ticks(noteMilliseconds));
    const uint8_t off[] = {0x80, 0x3C, 0x40};
    track.insert(track.end(), std::begin(off), std::end(off));
    // The rest is the delay before the end-of-track event, so the track lasts through the silence
    // after the note.
    putDelta(track, ticks(restMilliseconds));
    const uint8_t end[] = {0xFF, 0x2F, 0x00};
    track.insert(track.end(), std::begin(end), std::end(end));

    Bytes out;
    PutText(out, "MThd");
    PutBig(out, 6, 4);
    PutBig(out, 0, 2);
    PutBig(out, 1, 2);
    PutBig(out, 96, 2);
    PutText(out, "MTrk");
    PutBig(out, static_cast<uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

Bytes MakeMod() {
    const int sampleBytes = 2000;
    Bytes out(20, 0); // title
    for (int s = 0; s < 31; ++s) {
        Bytes header(30, 0);
        if (s == 0) {
            // MOD sample lengths count 16-bit words, high byte first: 2000 bytes are 1000 words,
            // stored as 0x03 0xE8.
            header[22] = (sampleBytes / 2) >> 8;
            header[23] = (sampleBytes / 2) & 0xFF;
            header[25] = 64; // volume
        }
        header[29] = 1; // repeat length 1 word: no loop
        out.insert(out.end(), header.begin(), header.end());
    }
    out.push_back(1);   // song length
    out.push_back(127); // restart
    out.insert(out.end(), 128, 0);
    PutText(out, "M.K.");
    // 64 rows of 4 channels at 4 bytes each, so row r, channel c starts at r * 16 + c * 4; row 15,
    // channel 1 starts at 244.
    Bytes pattern(64 * 4 * 4, 0);
    // Row 0, channel 0: sample 1 at period 428; channel 1: speed 1.
    pattern[0] = 0x01;
    pattern[1] = 0xAC;
    pattern[2] = 0x10;
    pattern[4 + 2] = 0x0F;
    pattern[4 + 3] = 0x01;
    // Row 15, channel 1: pattern break, which ends the one-order song.
    pattern[15 * 16 + 4 + 2] = 0x0D;
    out.insert(out.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < sampleBytes; ++i)
        out.push_back(static_cast<uint8_t>((i / 8) % 2 ? 100 : -100));
    return out;
}

Bytes MakeFlac(int frames) {
    const int blockSize = 4096;
    const int rate = 22050;
    Bytes out;
    PutText(out, "fLaC");
    // The fields add up to 304 bits, a 4-byte block header and the 34 bytes it announces, so no
    // bits are left in the writer.
    BitWriter info;
    info.Put(1, 1); // last metadata block
    info.Put(0, 7); // STREAMINFO
    info.Put(34, 24);
    info.Put(blockSize, 16);
    info.Put(blockSize, 16);
    info.Put(0, 24);
    info.Put(0, 24);
    info.Put(rate, 20);
    info.Put(0, 3);  // one channel
    info.Put(15, 5); // 16 bits a sample
    info.Put(static_cast<uint64_t>(frames) * blockSize, 36);
    for (int i = 0; i < 16; ++i)
        info.Put(0, 8); // no MD5
    out.insert(out.end(), info.bytes.begin(), info.bytes.end());
    for (int f = 0; f < frames; ++f) {
        // 0xC6 encodes the block size 4096 and the rate 22050, so it must change with those
        // constants. The frame number takes a single byte, which FLAC's coding allows for 0 to
        // 127.
        Bytes frame = {0xFF, 0xF8, 0xC6, 0x08, static_cast<uint8_t>(f)};
        frame.push_back(Crc8(frame.data(), frame.size()));
        frame.push_back(0x02); // verbatim subframe
        for (int i = 0; i < blockSize; ++i)
            PutBig(frame, static_cast<uint16_t>(Square(i)), 2);
        // Taken last, because it covers the whole frame, including the header and its CRC-8.
        const uint16_t crc = Crc16(frame.data(), frame.size());
        PutBig(frame, crc, 2);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (file)
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

FilePtr OpenRead(const std::string& path) {
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

std::string TempPath(const std::string& name) {
    return ScratchRoot() + "/audio/" + name;
}

// A file that does not exist yet counts as 0 bytes, so WaitFor can start before the output has
// created it.
long DiskOutput::Size() const {
    struct stat info {};
    if (stat(path_.c_str(), &info) != 0)
        return 0;
    return static_cast<long>(info.st_size);
}

// Up to 6000 polls with 5 ms sleeps give about 30 seconds before it returns false.
bool DiskOutput::WaitFor(long bytes) const {
    // The disk output writes in real time; the limit only guards a hang.
    for (int i = 0; i < 6000; ++i) {
        if (Size() >= bytes)
            return true;
        SDL_Delay(5);
    }
    return false;
}

// from is rounded down to an even offset, 101 to 100, so the byte pairs stay aligned with the
// samples. to is exclusive, and a file that ends early gives the peak found so far.
int DiskOutput::Peak(long from, long to) const {
    FilePtr file(std::fopen(path_.c_str(), "rb"));
    if (!file || std::fseek(file.get(), from & ~1L, SEEK_SET) != 0)
        return 0;
    int peak = 0;
    for (long at = from & ~1L; at + 1 < to; at += 2) {
        uint8_t pair[2];
        if (std::fread(pair, 1, 2, file.get()) != 2)
            break;
        // The cast restores the sign of the little-endian pair: 0x20 0xD1 is 0xD120, which becomes
        // -12000.
        const int sample = static_cast<int16_t>(pair[0] | (pair[1] << 8));
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

} // namespace talvex::test
