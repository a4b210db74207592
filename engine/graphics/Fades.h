#pragma once
// Whole-screen colour masks over time, timed by the engine clock.
#include "common/Color.h"

#include <cstdint>
#include <functional>

namespace talvex::graphics {

void ScreenClear();
void ScreenFadeToColor(int milliseconds, RGBA color);
void ScreenFadeFromColor(int milliseconds, RGBA color);
void ScreenFadeOut(int milliseconds);
void ScreenFadeIn(int milliseconds);

// The steps of one fade, with its clock and its drawing supplied (the
// screen fades above use GetMilliseconds, and draw and present each step).
// A step is drawn while time remains; it gets the mask alpha for the time
// elapsed, rising toward 255, or falling from it when `fromColor`.
void RunFadeSteps(int milliseconds, bool fromColor, const std::function<uint32_t()>& now,
                  const std::function<void(uint8_t alpha)>& drawStep);

} // namespace talvex::graphics
