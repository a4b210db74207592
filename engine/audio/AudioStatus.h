#pragma once
// Read-only views of the audio module's state, for tests and diagnostics.
#include <string>

namespace talvex::audio {

bool AudioIsSoundEnabled();
// The slot the next sound goes into (0..15).
int AudioNextSoundSlot();
// The path of the sound a slot holds, empty when it holds none.
std::string AudioSoundSlotPath(int slot);
bool AudioIsMusicLoaded();
bool AudioIsMusicPlaying();
// 0 compressed stream, 1 wave stream, 2 tracker module, 3 MIDI; -1 none.
int AudioMusicKind();
// The soundfont MIDI music plays with, once the first MIDI track loaded it.
std::string AudioMidiSoundFont();

} // namespace talvex::audio
