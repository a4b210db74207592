#pragma once
// Tracker modules (MOD, S3M, XM, IT and the other formats Debian's libxmp
// reads) for the web: the page's Web Audio has no module player, so the
// worker plays the module once through, from its start to where it would
// begin again, into 16-bit stereo samples; the page loops those.
#include <cstdint>
#include <vector>

namespace talvex::audio {

// Longest a module is played for: a module that never comes back to its
// start (or comes back later than this) is cut here.
constexpr int kModuleSecondsMax = 10 * 60;

// Whether libxmp takes `module` as a module (it tells formats apart by
// their bytes, as the native module player does).
bool IsModule(const std::vector<uint8_t>& module);

// `module` played at `rate` (kept within 8000..48000 Hz) into a WAV file; false when it does not
// load, plays nothing, or the game's memory limit has no room for the samples.
bool RenderModule(const std::vector<uint8_t>& module, int rate, std::vector<uint8_t>& wave);

} // namespace talvex::audio
