// The input-playback file reader (TALVEX_INPUT): every line kind, key
// names, numbers at and past their limits, holds that run past the clock.
#include "input/InputPlayback.h"

#include <string>
#include <vector>

using namespace talvex::input;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    talvex::Result<std::vector<PlaybackEvent>> events = ParseInputPlayback(text);
    if (events) {
        // Parsed events are sorted by time, as delivery relies on.
        for (size_t i = 1; i < events->size(); ++i)
            if ((*events)[i].time < (*events)[i - 1].time)
                __builtin_trap();
    } else if (events.Error().empty()) {
        __builtin_trap(); // a refused file says why
    }
    return 0;
}
