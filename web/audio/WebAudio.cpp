// The web build's sound: for now silent. Every call takes the file it is
// handed and releases it; the volumes are kept so scripts read back what
// they set.
#include "audio/Audio.h"

namespace talvex::audio {

namespace {

struct Volumes {
    int sound = 255;
    int music = 255;
};

Volumes& TheVolumes() {
    static Volumes volumes;
    return volumes;
}

int Clamp(int volume) {
    return volume < 0 ? 0 : volume > 255 ? 255 : volume;
}

} // namespace

bool InitAudio(platform::PlatformWindow*, const AudioSettings&, void (*)()) {
    return true;
}

void CloseAudio() {}

void CloseAudioAtExit() {}

bool AudioPlayMusic(const std::string&, FilePtr, long) {
    return true;
}

bool AudioPlaySound(const std::string&, FilePtr, long) {
    return true;
}

bool AudioPlaySoundAbsolute(const std::string&, int, FilePtr, long) {
    return true;
}

int AudioGetSoundVolume() {
    return TheVolumes().sound;
}

void AudioSetSoundVolume(int volume) {
    TheVolumes().sound = Clamp(volume);
}

int AudioGetMusicVolume() {
    return TheVolumes().music;
}

void AudioSetMusicVolume(int volume) {
    TheVolumes().music = Clamp(volume);
}

} // namespace talvex::audio
