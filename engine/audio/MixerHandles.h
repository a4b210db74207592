#pragma once
// Owners for SDL_mixer's chunks and music.
#include <SDL_mixer.h>
#include <memory>

namespace talvex::audio {

struct ChunkFreer {
    void operator()(Mix_Chunk* chunk) const {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFreer>;

struct MusicFreer {
    void operator()(Mix_Music* music) const {
        if (music)
            Mix_FreeMusic(music);
    }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicFreer>;

// 0..255 onto the mixer's 0..MIX_MAX_VOLUME; values outside are clamped.
inline int MixerVolume(int volume) {
    if (volume < 0)
        volume = 0;
    if (volume > 255)
        volume = 255;
    return volume * MIX_MAX_VOLUME / 255;
}

// The sample format that .raw files are in: the mixing rate, mono or
// stereo, signed 8-bit at 11025 Hz or less, else signed 16-bit little-endian.
struct BaseSampleFormat {
    int rate = 22050;
    int channels = 2;
    bool eightBit = false;
};

} // namespace talvex::audio
