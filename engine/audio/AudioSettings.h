#pragma once
#include <string>

namespace talvex::audio {

// What audio starts with: [Audio] in engine.ini.

struct AudioSettings {
    int outputDriver = 1;  // [Audio] OutputDriver
    int mixer = 0;         // [Audio] Mixer
    int bitRate = 22050;   // [Audio] BitRate
    bool stereo = true;    // [Audio] Stereo
    int soundVolume = 255; // [Audio] SoundVolume
    int musicVolume = 255; // [Audio] MusicVolume
    std::string soundFont; // [Audio] SoundFont: General MIDI soundfont, empty for the default
};

} // namespace talvex::audio
