/*
 * Fades the whole screen by grabbing the current picture once, then drawing a fresh copy of it
 * under a colour mask at each step. The public functions choose only the colour and the direction.
 */
#include "graphics/Fades.h"

#include "graphics/VideoDriver.h"
#include "platform/Clock.h"

namespace talvex::graphics {

namespace {
void FadeScreen(int milliseconds, RGBA color, bool fromColor) {
    ImageHandle screen(video::GrabImage(0, 0, ScreenWidth(), ScreenHeight()));
    RunFadeSteps(milliseconds, fromColor, platform::GetMilliseconds, [&](uint8_t alpha) {
        // Redrawn at each step, since masks laid over one another would add up.
        video::BlitImage(screen.get(), 0, 0);
        video::ApplyColorMask(RGBA{color.red, color.green, color.blue, alpha});
        PresentFrame();
    });
}
} // namespace

void ScreenClear() {
    video::ApplyColorMask(OpaqueBlack);
}

void ScreenFadeToColor(int milliseconds, RGBA color) {
    FadeScreen(milliseconds, color, false);
}

void ScreenFadeFromColor(int milliseconds, RGBA color) {
    FadeScreen(milliseconds, color, true);
}

void ScreenFadeOut(int milliseconds) {
    ScreenFadeToColor(milliseconds, OpaqueBlack);
}

void ScreenFadeIn(int milliseconds) {
    ScreenFadeFromColor(milliseconds, OpaqueBlack);
}

} // namespace talvex::graphics
