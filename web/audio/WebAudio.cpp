// The web build's sound: engine/audio/Audio.h over the page's Web Audio.
// The engine's worker cannot play anything itself, so every call is handed
// to the page (web/audio/PagePost.h) with the file's bytes, and the page
// keeps the sixteen slots' sources and the looping music track. What the
// worker keeps is what the engine asks back (volumes, the ring's index)
// and what makes a call succeed or fail at once, as natively: a file that
// cannot be read, or whose first bytes are no sound the native mixer loads.
// Tracker modules are played into samples here (web/audio/ModuleRender.h);
// MIDI music is handed over as it is, and the page says it cannot play it.
#include "audio/Audio.h"
#include "audio/AudioSettings.h"
#include "common/CompareNoCase.h"
#include "web/audio/ModuleRender.h"
#include "web/audio/PagePost.h"
#include "web/audio/SoundBytes.h"

namespace talvex::audio {

namespace {

constexpr int kSlots = 16;

struct AudioState {
    bool enabled = false; // the output is a real one (OutputDriver 1 or 2)
    int soundVolume = 255;
    int musicVolume = 255;
    int rate = 22050;
    int channels = 2;
    bool eightBit = false;
    int nextSlot = 0;
    bool musicPlaying = false;
};

AudioState& State() {
    static AudioState state;
    return state;
}

int Clamp(int volume) {
    return volume < 0 ? 0 : volume > 255 ? 255 : volume;
}

bool IsModulePath(const std::string& path) {
    return EndsWithNoCase(path, ".s3m") || EndsWithNoCase(path, ".mod") ||
           EndsWithNoCase(path, ".it") || EndsWithNoCase(path, ".xm");
}

bool IsMidi(const std::string& path) {
    return EndsWithNoCase(path, ".mid") || EndsWithNoCase(path, ".midi");
}

// Whether the native player loads `bytes` as the music `path` names.
bool IsMusic(const std::string& path, const std::vector<uint8_t>& bytes) {
    const SoundFormat format = SniffFormat(bytes);
    if (IsMidi(path))
        return format == SoundFormat::Midi && bytes.size() >= 14;
    if (IsModulePath(path))
        return IsModule(bytes);
    if (EndsWithNoCase(path, ".wav"))
        return format == SoundFormat::Wave || format == SoundFormat::Aiff;
    return format == SoundFormat::Ogg || format == SoundFormat::Flac || format == SoundFormat::Mp3;
}

bool PlaySound(const std::string& path, FilePtr file, long size, int volume, bool absolute) {
    AudioState& audio = State();
    if (path.empty()) {
        audio.nextSlot = 0;
        if (audio.enabled)
            PostOperation("release-sounds");
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!ReadRegion(std::move(file), size, bytes))
        return false;
    if (EndsWithNoCase(path, ".raw")) {
        std::vector<uint8_t> wave;
        if (!RawToWave(bytes, audio.rate, audio.channels, audio.eightBit, wave))
            return false;
        bytes.swap(wave);
    } else if (!EndsWithNoCase(path, ".wav") || !IsSample(SniffFormat(bytes))) {
        return false;
    }
    if (audio.enabled)
        PostSound(audio.nextSlot, path, bytes, Clamp(volume), absolute);
    audio.nextSlot = (audio.nextSlot + 1) % kSlots;
    return true;
}

} // namespace

bool InitAudio(platform::PlatformWindow*, const AudioSettings& config, void (*)()) {
    CloseAudio();
    AudioState& audio = State();
    audio.enabled = config.outputDriver == 1 || config.outputDriver == 2;
    audio.soundVolume = Clamp(config.soundVolume);
    audio.musicVolume = Clamp(config.musicVolume);
    audio.rate = config.bitRate;
    audio.channels = config.stereo ? 2 : 1;
    audio.eightBit = config.bitRate <= 11025;
    return true;
}

void CloseAudio() {
    AudioState& audio = State();
    if (audio.enabled)
        PostOperation("close");
    audio.enabled = false;
    audio.nextSlot = 0;
    audio.musicPlaying = false;
}

void CloseAudioAtExit() {
    CloseAudio();
}

bool AudioPlayMusic(const std::string& path, FilePtr file, long size) {
    AudioState& audio = State();
    if (audio.musicPlaying && audio.enabled)
        PostOperation("stop-music");
    audio.musicPlaying = false;
    if (path.empty())
        return true;
    std::vector<uint8_t> bytes;
    if (!ReadRegion(std::move(file), size, bytes))
        return false;
    if (IsModulePath(path)) {
        if (!audio.enabled)
            return IsModule(bytes);
        std::vector<uint8_t> wave;
        if (!RenderModule(bytes, audio.rate, wave))
            return false;
        bytes.swap(wave);
    } else if (!IsMusic(path, bytes)) {
        return false;
    }
    if (audio.enabled) {
        PostMusic(path, bytes, audio.musicVolume);
        audio.musicPlaying = true;
    }
    return true;
}

bool AudioPlaySound(const std::string& path, FilePtr file, long size) {
    return PlaySound(path, std::move(file), size, State().soundVolume, false);
}

bool AudioPlaySoundAbsolute(const std::string& path, int volume, FilePtr file, long size) {
    return PlaySound(path, std::move(file), size, volume, true);
}

int AudioGetSoundVolume() {
    return State().enabled ? State().soundVolume : 0;
}

void AudioSetSoundVolume(int volume) {
    AudioState& audio = State();
    if (!audio.enabled)
        return;
    audio.soundVolume = Clamp(volume);
    PostVolume("sound-volume", audio.soundVolume);
}

int AudioGetMusicVolume() {
    return State().enabled ? State().musicVolume : 0;
}

void AudioSetMusicVolume(int volume) {
    AudioState& audio = State();
    if (!audio.enabled)
        return;
    audio.musicVolume = Clamp(volume);
    PostVolume("music-volume", audio.musicVolume);
}

} // namespace talvex::audio
