#pragma once
// Sound effects in a ring of 16 slots and one looping music track. Every
// call hands over an opened file and the size of its region (a loose file,
// or a member inside a package); the module owns the file from then on.
#include "common/FileHandle.h"

#include <string>

namespace talvex::platform {
class PlatformWindow;
} // namespace talvex::platform

namespace talvex::audio {

struct AudioSettings;

bool InitAudio(platform::PlatformWindow* window, const AudioSettings& config);
void CloseAudio();
bool AudioPlayMusic(const std::string& path, FilePtr file, long size);
bool AudioPlaySound(const std::string& path, FilePtr file, long size);
bool AudioPlaySoundAbsolute(const std::string& path, int volume, FilePtr file, long size);
int AudioGetSoundVolume();
void AudioSetSoundVolume(int volume);
int AudioGetMusicVolume();
void AudioSetMusicVolume(int volume);

} // namespace talvex::audio
