#pragma once
// The bytes of a sound or music file as the page's Web Audio gets them:
// read from the region the engine hands over, told apart by their first
// bytes the way the native mixer tells them apart, and raw samples wrapped
// in a WAV header of the engine's base sample format.
#include "common/FileHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::audio {

// The region [file position, +size) in full; false when it cannot be read
// whole or the game's memory limit has no room for it.
bool ReadRegion(FilePtr file, long size, std::vector<uint8_t>& bytes);

// What a file's first bytes say it holds.
enum class SoundFormat { Unknown, Wave, Aiff, Voc, Ogg, Flac, Mp3, Midi };
SoundFormat SniffFormat(const std::vector<uint8_t>& bytes);

// Whether the native mixer loads a sound of this format (a sound of any
// other refuses to load there, and so it does here).
bool IsSample(SoundFormat format);

// Raw samples (signed 8-bit or 16-bit little-endian, interleaved) as a WAV
// file; WAV keeps 8-bit samples unsigned, so those are shifted by 128.
// Trailing bytes that make no whole frame are dropped; false when no frame
// is left.
bool RawToWave(const std::vector<uint8_t>& raw, int rate, int channels, bool eightBit,
               std::vector<uint8_t>& wave);

} // namespace talvex::audio
