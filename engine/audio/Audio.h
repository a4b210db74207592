#pragma once
// Sound effects in a ring of 16 slots and one looping music track. Every
// call hands over an opened file and the size of its region (a loose file,
// or a member inside a package); the module owns the file from then on.
#include "common/FileHandle.h"

#include <string>

struct AudioSettings;
class PlatformWindow;

bool InitAudio(PlatformWindow* window, const AudioSettings& config);
void CloseAudio();
bool AudioPlayMusic(const std::string& path, talvex::FilePtr file, long size);
bool AudioPlaySound(const std::string& path, talvex::FilePtr file, long size);
bool AudioPlaySoundAbsolute(const std::string& path, int volume, talvex::FilePtr file, long size);
int AudioGetSoundVolume();
void AudioSetSoundVolume(int volume);
int AudioGetMusicVolume();
void AudioSetMusicVolume(int volume);
