#include "audio/MusicPlayer.h"

#include "common/CompareNoCase.h"
#include "common/MemoryGate.h"
#include "platform/MessagePump.h"

#include <cstdlib>

namespace talvex::audio {

namespace {

// Tells the compressed formats apart by their first bytes.
Mix_MusicType CompressedType(SDL_RWops* stream) {
    Uint8 head[36] = {};
    const size_t got = SDL_RWread(stream, head, 1, sizeof head);
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    if (got >= 4 && SDL_memcmp(head, "OggS", 4) == 0)
        return got >= 36 && SDL_memcmp(head + 28, "OpusHead", 8) == 0 ? MUS_OPUS : MUS_OGG;
    if (got >= 4 && SDL_memcmp(head, "fLaC", 4) == 0)
        return MUS_FLAC;
    return MUS_MP3;
}

bool FileExists(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file)
        return false;
    SDL_RWclose(file);
    return true;
}

} // namespace

bool ChooseSoundFont() {
    const char* given = std::getenv("SDL_SOUNDFONTS");
    if (given && *given)
        return true;
    // Debian's fluid-soundfont-gm, through the alternatives link first.
    static const char* const candidates[] = {
        "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
    for (const char* path : candidates)
        if (FileExists(path))
            return Mix_SetSoundFonts(path) != 0;
    return false;
}

bool MusicPlayer::Load(const std::string& path, FilePtr file, long size) {
    StopAndRelease();
    stream_ = OpenRegionStream(std::move(file), size);
    if (!stream_)
        return false;
    Mix_MusicType type = MUS_NONE;
    if (EndsWithNoCase(path, ".mid") || EndsWithNoCase(path, ".midi")) {
        kind_ = MusicKind::Midi;
        type = MUS_MID;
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
    if (kind_ == MusicKind::Midi)
        platform::DispatchPendingMessages();
    // What the music holds (a MIDI sound font can take 100 MB and more) is
    // known only once it is loaded; past a game's memory limit the music is
    // given up as one that cannot be loaded.
    if (!music_ || !AdmitAllocation(0)) {
        music_.reset();
        stream_.reset();
        return false;
    }
    return true;
}

void MusicPlayer::Start(int volume) {
    if (!music_)
        return;
    Mix_VolumeMusic(MixerVolume(volume));
    Mix_PlayMusic(music_.get(), -1);
    playing_ = true;
    if (kind_ == MusicKind::Midi)
        platform::DispatchPendingMessages();
}

void MusicPlayer::StopAndRelease() {
    if (playing_) {
        Mix_HaltMusic();
        playing_ = false;
        if (kind_ == MusicKind::Midi)
            platform::DispatchPendingMessages();
    }
    music_.reset();
    stream_.reset();
}

void MusicPlayer::ApplyVolume(int volume) {
    if (music_ && playing_)
        Mix_VolumeMusic(MixerVolume(volume));
}

} // namespace talvex::audio
