#pragma once
// What a menu draws with.
#include "graphics/VideoDriver.h"

#include <functional>

class Font;
class WindowStyle;

struct MenuResources {
    Font* font = nullptr;
    WindowStyle* windowStyle = nullptr;
    talvex::video::Image arrow = nullptr;
    talvex::video::Image upArrow = nullptr;
    talvex::video::Image downArrow = nullptr;
    // Asked on every frame; true ends the menu as Escape would (the
    // development mode's reload). Empty: never.
    std::function<bool()> abandoned;
};
