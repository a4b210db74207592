/*
 * Plays a tracker module through libxmp into memory and wraps the samples as a WAV file.
 * LoadedModule holds the context and the load result for both public functions: IsModule stops at
 * that result, while RenderModule starts the player, gathers frames until the module loops, ends
 * or reaches the time limit, and passes them to RawToWave.
 */
#include "web/audio/ModuleRender.h"

#include "common/MemoryGate.h"
#include "web/audio/SoundBytes.h"

#include <algorithm>
#include <memory>
#include <xmp.h>

namespace talvex::audio {

namespace {

struct ContextFree {
    void operator()(char* context) const { xmp_free_context(context); }
};
using ContextPtr = std::unique_ptr<char, ContextFree>;

// A loaded module, released with its context.
struct LoadedModule {
    ContextPtr context{xmp_create_context()};
    bool loaded = false;

    explicit LoadedModule(const std::vector<uint8_t>& module) {
        loaded = context && !module.empty() &&
                 xmp_load_module_from_memory(context.get(), module.data(),
                                             static_cast<long>(module.size())) == 0;
    }
    // The module is released only if it loaded, and before the context is freed, because members
    // are destroyed after this body has run.
    ~LoadedModule() {
        if (loaded)
            xmp_release_module(context.get());
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
};

} // namespace

bool IsModule(const std::vector<uint8_t>& module) {
    return LoadedModule(module).loaded;
}

bool RenderModule(const std::vector<uint8_t>& module, int rate, std::vector<uint8_t>& wave) {
    // Rates beyond these only cost memory: the page resamples to its output.
    rate = std::clamp(rate, 8000, 48000);
    LoadedModule loaded(module);
    // Format flags of 0 ask for signed 16-bit stereo, which the 4 bytes per frame below and the
    // RawToWave arguments rely on.
    if (!loaded.loaded || xmp_start_player(loaded.context.get(), rate, 0) != 0)
        return false;
    std::vector<uint8_t> samples;
    // At 48000 Hz this is 48000 * 4 * 600 = 115,200,000 bytes.
    const size_t most = static_cast<size_t>(rate) * 4 * kModuleSecondsMax;
    xmp_frame_info frame;
    while (samples.size() < most && xmp_play_frame(loaded.context.get()) == 0) {
        xmp_get_frame_info(loaded.context.get(), &frame);
        // This frame already belongs to the second pass, so it is dropped; keeping it would repeat
        // the start when the page loops the samples.
        if (frame.loop_count > 0)
            break;
        const auto* buffer = static_cast<const uint8_t*>(frame.buffer);
        samples.insert(samples.end(), buffer, buffer + frame.buffer_size);
    }
    xmp_end_player(loaded.context.get());
    // The last frame can overshoot the limit. The limit is a multiple of 4, so the cut never
    // splits a stereo pair.
    if (samples.size() > most)
        samples.resize(most);
    // The WAV copy is as large again.
    if (!AdmitAllocation(samples.size()))
        return false;
    return RawToWave(samples, rate, 2, false, wave);
}

} // namespace talvex::audio
