/*
 * Handles sounds as byte buffers: loading them from a file, telling their format by their first
 * bytes, and putting a 44-byte WAV header before raw samples. The functions share no state.
 * ReadRegion asks the memory gate before it allocates, but RawToWave does not, so its caller has
 * to, as RenderModule does.
 */
#include "web/audio/SoundBytes.h"

#include "common/MemoryGate.h"

#include <cstring>

namespace talvex::audio {

namespace {

bool StartsWith(const std::vector<uint8_t>& bytes, size_t at, const char* text) {
    const size_t length = std::strlen(text);
    // The length is tested first, so input too short for the text is a mismatch and is not read
    // past its end.
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    // Lowest byte first: 0x1234 in 2 bytes becomes 34 12 (hex).
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

// Reads size bytes from the file's current position, all or nothing: on every failure, a short
// read included, bytes is left empty.
bool ReadRegion(FilePtr file, long size, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!file || size <= 0 || !AdmitAllocation(static_cast<size_t>(size)))
        return false;
    bytes.resize(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        bytes.clear();
        return false;
    }
    return true;
}

SoundFormat SniffFormat(const std::vector<uint8_t>& bytes) {
    // Bytes 4 to 7 hold a size that differs from file to file, so they are not compared.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
        return SoundFormat::Wave;
    if (StartsWith(bytes, 0, "FORM") &&
        (StartsWith(bytes, 8, "AIFF") || StartsWith(bytes, 8, "AIFC")))
        return SoundFormat::Aiff;
    if (StartsWith(bytes, 0, "Creative Voice File"))
        return SoundFormat::Voc;
    if (StartsWith(bytes, 0, "OggS"))
        return SoundFormat::Ogg;
    if (StartsWith(bytes, 0, "fLaC"))
        return SoundFormat::Flac;
    if (StartsWith(bytes, 0, "MThd"))
        return SoundFormat::Midi;
    // Either an ID3 tag or an MPEG frame sync, which is eleven set bits: FF FB matches because FB
    // & E0 is E0.
    if (StartsWith(bytes, 0, "ID3") ||
        (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0))
        return SoundFormat::Mp3;
    return SoundFormat::Unknown;
}

bool IsSample(SoundFormat format) {
    return format != SoundFormat::Unknown && format != SoundFormat::Midi;
}

bool RawToWave(const std::vector<uint8_t>& raw, int rate, int channels, bool eightBit,
               std::vector<uint8_t>& wave) {
    const size_t sampleBytes = eightBit ? 1 : 2;
    const size_t frameBytes = static_cast<size_t>(channels) * sampleBytes;
    // Rounds down to whole frames: 10 bytes of 16-bit stereo give 8. Zero channels would divide by
    // zero, so they give a length of 0 and are refused below.
    const size_t length = frameBytes ? raw.size() / frameBytes * frameBytes : 0;
    // The header's size fields have 32 bits, so header and samples together must fit. wave is
    // still untouched when this fails.
    if (length == 0 || rate <= 0 || length > 0xFFFFFFFFu - 44)
        return false;
    wave.clear();
    wave.reserve(44 + length);
    const auto text = [&wave](const char* four) { wave.insert(wave.end(), four, four + 4); };
    text("RIFF");
    // The size that follows RIFF leaves out the 8 bytes of the tag and of itself: 44 + length - 8.
    PutLittleEndian(wave, static_cast<uint32_t>(36 + length), 4);
    text("WAVE");
    text("fmt ");
    PutLittleEndian(wave, 16, 4);
    PutLittleEndian(wave, 1, 2); // PCM
    PutLittleEndian(wave, static_cast<uint32_t>(channels), 2);
    PutLittleEndian(wave, static_cast<uint32_t>(rate), 4);
    // Bytes per second: 44100 Hz in 16-bit stereo gives 176400.
    PutLittleEndian(wave, static_cast<uint32_t>(rate * frameBytes), 4);
    PutLittleEndian(wave, static_cast<uint32_t>(frameBytes), 2);
    PutLittleEndian(wave, static_cast<uint32_t>(8 * sampleBytes), 2);
    text("data");
    PutLittleEndian(wave, static_cast<uint32_t>(length), 4);
    if (eightBit) {
        // WAV stores 8-bit samples unsigned, so flipping the top bit moves signed input up by 128:
        // -128 becomes 0 and silence becomes 128.
        for (size_t i = 0; i < length; ++i)
            wave.push_back(static_cast<uint8_t>(raw[i] ^ 0x80));
    } else {
        wave.insert(wave.end(), raw.begin(), raw.begin() + static_cast<long>(length));
    }
    return true;
}

} // namespace talvex::audio
