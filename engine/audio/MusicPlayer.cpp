#include "audio/MusicPlayer.h"

#include "common/CompareNoCase.h"
#include "common/MemoryGate.h"
#include "platform/MessagePump.h"

#include <cstring>

namespace talvex::audio {

namespace {

// Tells the compressed formats apart by their first bytes.
Mix_MusicType CompressedType(SDL_RWops* stream) {
    // 36 bytes just reach the end of the Opus mark: an Ogg page header of 27 bytes plus a
    // one-entry segment table puts the first packet at offset 28, and OpusHead takes 8 more.
    Uint8 head[36] = {};
    const size_t got = SDL_RWread(stream, head, 1, sizeof head);
    // Rewinds, since the mixer's loader must see the file from its first byte.
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    if (got >= 4 && SDL_memcmp(head, "OggS", 4) == 0)
        return got >= 36 && SDL_memcmp(head + 28, "OpusHead", 8) == 0 ? MUS_OPUS : MUS_OGG;
    if (got >= 4 && SDL_memcmp(head, "fLaC", 4) == 0)
        return MUS_FLAC;
    return MUS_MP3;
}

// The whole region, for the synthesiser: MIDI files are small. Only a
// standard MIDI file (its "MThd" header) is taken.
bool ReadMidi(SDL_RWops* stream, long size, std::vector<uint8_t>& midi) {
    if (size < 14)
        return false;
    midi.resize(static_cast<size_t>(size));
    if (SDL_RWread(stream, midi.data(), 1, midi.size()) != midi.size() ||
        std::memcmp(midi.data(), "MThd", 4) != 0) {
        midi.clear();
        return false;
    }
    return true;
}

} // namespace

bool IsMidiPath(const std::string& path) {
    return EndsWithNoCase(path, ".mid") || EndsWithNoCase(path, ".midi");
}

void MusicPlayer::PrepareSynth(int volume) {
    synth_.SetVolume(volume);
    synth_.Begin();
}

void MusicPlayer::AttachSynth(const std::string& soundFont, bool enabled) {
    synth_.Attach(soundFont, enabled);
}

void MusicPlayer::DetachSynth() {
    synth_.Detach();
}

bool MusicPlayer::Load(const std::string& path, FilePtr file, long size) {
    StopAndRelease();
    stream_ = OpenRegionStream(std::move(file), size);
    if (!stream_)
        return false;
    Mix_MusicType type = MUS_NONE;
    if (IsMidiPath(path)) {
        kind_ = MusicKind::Midi;
        // The synthesiser's soundfont is loaded once for the run, by its own
        // thread; past a game's memory limit a track is given up as one
        // that cannot be loaded, as other music is.
        const bool read = ReadMidi(stream_.get(), size, midi_) && AdmitAllocation(0);
        if (!read)
            midi_.clear();
        stream_.reset();
        platform::DispatchPendingMessages();
        return read;
    } else if (EndsWithNoCase(path, ".s3m") || EndsWithNoCase(path, ".mod") ||
               EndsWithNoCase(path, ".it") || EndsWithNoCase(path, ".xm")) {
        kind_ = MusicKind::Module;
        type = MUS_MOD;
    } else if (EndsWithNoCase(path, ".wav")) {
        kind_ = MusicKind::Wave;
        type = MUS_WAV;
    } else {
        kind_ = MusicKind::Compressed;
        type = CompressedType(stream_.get());
    }
    music_.reset(Mix_LoadMUSType_RW(stream_.get(), type, 0));
    // What the music holds is known only once it is loaded; past a game's
    // memory limit the music is given up as one that cannot be loaded.
    if (!music_ || !AdmitAllocation(0)) {
        music_.reset();
        stream_.reset();
        return false;
    }
    return true;
}

void MusicPlayer::Start(int volume) {
    if (!midi_.empty()) {
        synth_.SetVolume(volume);
        synth_.Play(midi_);
        playing_ = true;
        platform::DispatchPendingMessages();
        return;
    }
    if (!music_)
        return;
    Mix_VolumeMusic(MixerVolume(volume));
    Mix_PlayMusic(music_.get(), -1);
    playing_ = true;
}

void MusicPlayer::StopAndRelease() {
    if (playing_) {
        if (kind_ == MusicKind::Midi) {
            // Handed to the synthesiser's thread: no wait for the audio thread.
            synth_.Stop();
            platform::DispatchPendingMessages();
        } else {
            Mix_HaltMusic();
        }
        playing_ = false;
    }
    music_.reset();
    stream_.reset();
    midi_.clear();
}

void MusicPlayer::ApplyVolume(int volume) {
    if (!midi_.empty() && playing_)
        synth_.SetVolume(volume);
    else if (music_ && playing_)
        Mix_VolumeMusic(MixerVolume(volume));
}

} // namespace talvex::audio
