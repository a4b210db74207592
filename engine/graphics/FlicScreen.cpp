// PlayFlic: the playback loop on the real screen, clock and key queue.
#include "graphics/FlicAnimation.h"
#include "graphics/FlicPlayer.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/Clock.h"

namespace {

class ScreenOutput : public FlicOutput {
public:
    uint32_t Now() override { return GetMilliseconds(); }
    void Wait() override { WaitSlice(); }
    bool KeyWaiting() override { return AreKeysLeft(); }
    void TakeKey() override { GetQueuedKey(); }
    void Show(const talvex::RGBA* pixels, int width, int height) override {
        talvex::video::ApplyColorMask(talvex::OpaqueBlack);
        talvex::video::DirectBlit((ScreenWidth() - width) / 2, (ScreenHeight() - height) / 2, width,
                                  height, pixels, 1);
        PresentFrame();
    }
};

} // namespace

bool PlayFlic(talvex::FilePtr file) {
    FlicAnimation animation;
    if (!animation.Open(std::move(file)))
        return false;
    ScreenOutput output;
    RunFlicPlayback(animation, output);
    return true;
}
