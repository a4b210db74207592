#pragma once
// What the script engine starts with: [Script] in engine.ini.
#include <algorithm>
#include <cstdint>

namespace talvex::script {

struct ScriptSettings {
    // [Script] HeapLimit: the memory a game may use, in MiB (see
    // ScriptMemory.h for what counts).
    int heapLimit = 1024;
};

// The limit in bytes, kept between 16 MiB and 4095 MiB (the script engine
// takes a 32-bit byte count for its collected heap).
inline uint32_t HeapLimitBytes(int mebibytes) {
    return static_cast<uint32_t>(std::clamp(mebibytes, 16, 4095)) * 1024u * 1024u;
}

} // namespace talvex::script
