#pragma once
// Messages from the engine's worker to the page's sound player
// (web/player/audio.js): `{t: 'audio', op, ...}` by postMessage, or through
// `Module.talvexPost(message, transfer)` where the module was given one
// (a test under node).
#include <cstdint>
#include <string>
#include <vector>

namespace talvex::audio {

// A sound into ring slot `slot` (stopping what the slot still plays), at
// `volume` 0..255; `absolute` sounds keep their volume when the master
// volume changes.
void PostSound(int slot, const std::string& path, const std::vector<uint8_t>& bytes, int volume,
               bool absolute);
// The music track, looping, at `volume`; replaces the one playing.
void PostMusic(const std::string& path, const std::vector<uint8_t>& bytes, int volume);
// A message without values: "stop-music", "release-sounds", "close".
void PostOperation(const char* operation);
// "sound-volume" (the sounds played at the master volume) or "music-volume".
void PostVolume(const char* operation, int volume);

} // namespace talvex::audio
