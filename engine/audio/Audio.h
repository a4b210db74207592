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

// Starts opening the sound output on a thread of its own and returns at
// once (false only when even that cannot start). The first audio call that
// needs the open mixer waits for it (MIDI music does not); when not even
// the silent output opens, `startFailed` is called there, on the calling
// thread.
bool InitAudio(platform::PlatformWindow* window, const AudioSettings& config,
               void (*startFailed)() = nullptr);
void CloseAudio();
// CloseAudio for a process about to end: everything stops and is released,
// but the output device is left to the end of the process instead of
// waiting for SDL's audio thread to let it drain.
void CloseAudioAtExit();
bool AudioPlayMusic(const std::string& path, FilePtr file, long size);
bool AudioPlaySound(const std::string& path, FilePtr file, long size);
bool AudioPlaySoundAbsolute(const std::string& path, int volume, FilePtr file, long size);
int AudioGetSoundVolume();
void AudioSetSoundVolume(int volume);
int AudioGetMusicVolume();
void AudioSetMusicVolume(int volume);

} // namespace talvex::audio
