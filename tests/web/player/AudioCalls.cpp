// The web build's sound module driven from JavaScript (audio_calls.test.js,
// under node): each call hands the module a file region as the engine does,
// a member inside a larger file, and the test reads what went to the page.
#include "audio/Audio.h"
#include "audio/AudioSettings.h"
#include "common/FileHandle.h"

#include <cstdint>
#include <cstdio>
#include <string>

using namespace talvex;

namespace {

// `data` inside a file, after a few bytes of something else, positioned at
// its start: what the engine's package reader hands over.
FilePtr RegionFile(const uint8_t* data, int size) {
    FilePtr file(std::fopen("/region.bin", "w+b"));
    if (!file)
        return file;
    std::fputs("ahead", file.get());
    std::fwrite(data, 1, static_cast<size_t>(size), file.get());
    std::fputs("behind", file.get());
    std::fseek(file.get(), 5, SEEK_SET);
    return file;
}

} // namespace

extern "C" {

void audio_init(int outputDriver, int soundVolume, int musicVolume, int bitRate, int stereo) {
    audio::AudioSettings settings;
    settings.outputDriver = outputDriver;
    settings.soundVolume = soundVolume;
    settings.musicVolume = musicVolume;
    settings.bitRate = bitRate;
    settings.stereo = stereo != 0;
    audio::InitAudio(nullptr, settings);
}

// volume < 0: AudioPlaySound, else AudioPlaySoundAbsolute with it.
int audio_sound(const char* path, const uint8_t* data, int size, int volume) {
    FilePtr file = RegionFile(data, size);
    return volume < 0 ? audio::AudioPlaySound(path, std::move(file), size)
                      : audio::AudioPlaySoundAbsolute(path, volume, std::move(file), size);
}

int audio_music(const char* path, const uint8_t* data, int size) {
    return audio::AudioPlayMusic(path, RegionFile(data, size), size);
}

void audio_set_volumes(int sound, int music) {
    if (sound >= -1000)
        audio::AudioSetSoundVolume(sound);
    if (music >= -1000)
        audio::AudioSetMusicVolume(music);
}

int audio_sound_volume() {
    return audio::AudioGetSoundVolume();
}

int audio_music_volume() {
    return audio::AudioGetMusicVolume();
}

void audio_close() {
    audio::CloseAudio();
}

} // extern "C"

int main() {
    return 0;
}
