/*
 * Bundles borrowed pointers for a menu; they start null and are not freed here.
 */
#pragma once
// What a menu draws with.
#include "graphics/VideoDriver.h"

class Font;
class WindowStyle;

struct MenuResources {
    Font* font = nullptr;
    WindowStyle* windowStyle = nullptr;
    Image arrow = nullptr;
    Image upArrow = nullptr;
    Image downArrow = nullptr;
};
