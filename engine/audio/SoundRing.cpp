#include "audio/SoundRing.h"

#include "audio/RegionStream.h"
#include "common/CompareNoCase.h"
#include "common/MemoryGate.h"

#include <algorithm>
#include <climits>

namespace talvex::audio {

namespace {

// Reads a raw sample in the base format and converts it to the mixer's format.
bool LoadRaw(SDL_RWops* stream, long size, const BaseSampleFormat& format,
             std::vector<Uint8>& samples) {
    int rate = 0;
    Uint16 mixFormat = 0;
    int mixChannels = 0;
    if (!Mix_QuerySpec(&rate, &mixFormat, &mixChannels))
        return false;
    // Read what the region really holds before sizing any buffer by it.
    samples.clear();
    Uint8 chunk[65536];
    while (samples.size() < static_cast<size_t>(size)) {
        const size_t wanted = std::min(sizeof chunk, static_cast<size_t>(size) - samples.size());
        const size_t got = SDL_RWread(stream, chunk, 1, wanted);
        if (got == 0)
            break;
        samples.insert(samples.end(), chunk, chunk + got);
    }
    const SDL_AudioFormat sourceFormat = format.eightBit ? AUDIO_S8 : AUDIO_S16LSB;
    const size_t frameBytes = static_cast<size_t>(format.channels) * (format.eightBit ? 1 : 2);
    // Drops a trailing partial frame: 16-bit stereo has 4-byte frames, so 1003 bytes become 1000.
    const size_t length = samples.size() / frameBytes * frameBytes;
    SDL_AudioCVT convert;
    if (length == 0 ||
        SDL_BuildAudioCVT(&convert, sourceFormat, static_cast<Uint8>(format.channels), format.rate,
                          mixFormat, static_cast<Uint8>(mixChannels), rate) < 0 ||
        length > static_cast<size_t>(INT_MAX / std::max(1, convert.len_mult)))
        return false;
    // SDL converts in place, so the buffer needs len_mult times the source length; the check above
    // keeps that product within int.
    samples.resize(length * static_cast<size_t>(std::max(1, convert.len_mult)));
    convert.buf = samples.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0)
        return false;
    samples.resize(static_cast<size_t>(convert.needed ? convert.len_cvt : convert.len));
    return true;
}

} // namespace

void SoundRing::Release(Slot& slot) {
    // Mix_FreeChunk stops any channel still playing the chunk, so it must come before the samples
    // are let go.
    slot.chunk.reset();
    slot.samples.clear();
    slot.samples.shrink_to_fit();
    slot.channel = -1;
    slot.absolute = false;
    slot.path.clear();
}

void SoundRing::ReleaseAll() {
    for (Slot& slot : slots_)
        Release(slot);
    next_ = 0;
}

bool SoundRing::Play(const std::string& path, FilePtr file, long size,
                     const BaseSampleFormat& format, bool play, int volume, bool absolute) {
    Slot& slot = slots_[next_];
    Release(slot);
    // The decoded samples are at least as large as the file; a game's
    // memory limit refuses a sound it has no room for, as if it could not
    // be read.
    if (!AdmitAllocation(size > 0 ? static_cast<size_t>(size) : 0))
        return false;
    RWopsPtr stream = OpenRegionStream(std::move(file), size);
    if (!stream)
        return false;
    if (EndsWithNoCase(path, ".wav")) {
        slot.chunk.reset(Mix_LoadWAV_RW(stream.get(), 0));
    } else if (EndsWithNoCase(path, ".raw")) {
        if (LoadRaw(stream.get(), size, format, slot.samples))
            slot.chunk.reset(
                Mix_QuickLoad_RAW(slot.samples.data(), static_cast<Uint32>(slot.samples.size())));
    }
    stream.reset();
    if (!slot.chunk || !AdmitAllocation(0)) {
        Release(slot);
        return false;
    }
    slot.path = path;
    if (play) {
        // The volume goes on the chunk, so it holds from the first mixed sample.
        Mix_VolumeChunk(slot.chunk.get(), MixerVolume(volume));
        slot.absolute = absolute;
        slot.channel = Mix_PlayChannel(-1, slot.chunk.get(), 0);
    }
    next_ = (next_ + 1) % kSlots;
    return true;
}

void SoundRing::ApplyMasterVolume(int volume) {
    for (Slot& slot : slots_)
        if (slot.chunk && !slot.absolute)
            Mix_VolumeChunk(slot.chunk.get(), MixerVolume(volume));
}

} // namespace talvex::audio
