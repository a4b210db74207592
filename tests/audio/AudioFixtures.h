#pragma once
// Tiny sound and music files made on the fly, and a reader for what SDL's
// disk audio output wrote.
#include "common/FileHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::test {

using Bytes = std::vector<uint8_t>;

// 16-bit PCM .wav with a square wave (loud) or all zeros (silent).
Bytes MakeWav(int milliseconds, int rate = 22050, int channels = 1, bool loud = true);
// A format-0 standard MIDI file: one organ note of `milliseconds`, then a rest.
Bytes MakeMidi(int noteMilliseconds, int restMilliseconds);
// A four-channel tracker module: one short unlooped note, 16 rows at speed 1.
Bytes MakeMod();
// A FLAC stream of verbatim frames holding a square wave.
Bytes MakeFlac(int frames);

void WriteFile(const std::string& path, const Bytes& bytes);
FilePtr OpenRead(const std::string& path);
std::string TempPath(const std::string& name);

// The output written by SDL's disk driver: interleaved signed 16-bit samples.
class DiskOutput {
public:
    explicit DiskOutput(std::string path) : path_(std::move(path)) {}
    // Bytes written so far.
    long Size() const;
    // Waits (up to a generous limit) until at least `bytes` have been written.
    bool WaitFor(long bytes) const;
    // Largest sample magnitude in [from, to) bytes of the output.
    int Peak(long from, long to) const;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace talvex::test
