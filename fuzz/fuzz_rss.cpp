// .rss spritesets: load, then look up frames and delays in every direction.
#include "FuzzFiles.h"
#include "common/Spriteset.h"

using namespace talvex;
using namespace talvex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string storage;
    Spriteset spriteset;
    if (spriteset.Load(MemoryFile(data, size, storage))) {
        // Both loops run one step past each end, so lookups also get negative and too-large
        // indexes; a direction with 3 frames is asked for frames -1 to 4.
        for (int d = -1; d <= spriteset.DirectionCount(); ++d) {
            for (int f = -1; f <= spriteset.FrameCount(d) + 1; ++f) {
                spriteset.WrappedFrameIndex(d, f);
                spriteset.FrameDelay(d, f);
                if (const SpritesetFrame* frame = spriteset.Frame(d, f)) {
                    if (!frame->Empty()) {
                        // The volatile sink keeps the compiler from dropping this read of the last
                        // pixel.
                        volatile uint8_t sink =
                            frame->At(frame->Width() - 1, frame->Height() - 1).alpha;
                        (void)sink;
                    }
                }
            }
        }
    }
    return 0;
}
