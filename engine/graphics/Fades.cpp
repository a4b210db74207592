#include "graphics/Fades.h"

#include "graphics/VideoDriver.h"
#include "platform/Clock.h"

namespace {
void FadeScreen(int milliseconds, talvex::RGBA color, bool fromColor) {
    ImageHandle screen(talvex::video::GrabImage(0, 0, ScreenWidth(), ScreenHeight()));
    RunFadeSteps(milliseconds, fromColor, GetMilliseconds, [&](uint8_t alpha) {
        talvex::video::BlitImage(screen.get(), 0, 0);
        talvex::video::ApplyColorMask(talvex::RGBA{color.red, color.green, color.blue, alpha});
        PresentFrame();
    });
}
} // namespace

void ScreenClear() {
    talvex::video::ApplyColorMask(talvex::OpaqueBlack);
}

void ScreenFadeToColor(int milliseconds, talvex::RGBA color) {
    FadeScreen(milliseconds, color, false);
}

void ScreenFadeFromColor(int milliseconds, talvex::RGBA color) {
    FadeScreen(milliseconds, color, true);
}

void ScreenFadeOut(int milliseconds) {
    ScreenFadeToColor(milliseconds, talvex::OpaqueBlack);
}

void ScreenFadeIn(int milliseconds) {
    ScreenFadeFromColor(milliseconds, talvex::OpaqueBlack);
}
