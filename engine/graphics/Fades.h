#pragma once
// Whole-screen colour masks over time, timed by the engine clock.
#include "common/Color.h"

void ScreenClear();
void ScreenFadeToColor(int milliseconds, RGBA color);
void ScreenFadeFromColor(int milliseconds, RGBA color);
void ScreenFadeOut(int milliseconds);
void ScreenFadeIn(int milliseconds);
