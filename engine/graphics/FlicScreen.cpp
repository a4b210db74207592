// PlayFlic: the playback loop on the real screen, clock and key queue.
#include "graphics/FlicAnimation.h"
#include "graphics/FlicPlayer.h"
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/Clock.h"

namespace talvex::graphics {

namespace {

// Connects the playback loop to the engine's clock, key queue and screen.
class ScreenOutput : public FlicOutput {
public:
    uint32_t Now() override { return platform::GetMilliseconds(); }
    void Wait() override { platform::WaitSlice(); }
    bool KeyWaiting() override { return input::AreKeysLeft(); }
    void TakeKey() override { input::GetQueuedKey(); }
    void Show(const RGBA* pixels, int width, int height) override {
        // Blackens the whole screen first, because the picture may cover only part of it.
        video::ApplyColorMask(OpaqueBlack);
        // A picture larger than the screen gets a negative corner: width 800 on a 640 screen gives
        // x = -80.
        video::DirectBlit((ScreenWidth() - width) / 2, (ScreenHeight() - height) / 2, width, height,
                          pixels, 1);
        PresentFrame();
    }
};

} // namespace

// The local animation owns the file during playback.
bool PlayFlic(FilePtr file) {
    FlicAnimation animation;
    if (!animation.Open(std::move(file)))
        return false;
    ScreenOutput output;
    RunFlicPlayback(animation, output);
    return true;
}

} // namespace talvex::graphics
