#pragma once
// What a menu draws with.
#include "graphics/VideoDriver.h"

#include <functional>

namespace talvex::graphics {

class Font;
class WindowStyle;

struct MenuResources {
    Font* font = nullptr;
    WindowStyle* windowStyle = nullptr;
    video::Image arrow = nullptr;
    video::Image upArrow = nullptr;
    video::Image downArrow = nullptr;
    // Asked on every frame; true ends the menu as Escape would (the
    // development mode's reload). Empty: never.
    std::function<bool()> abandoned;
};

} // namespace talvex::graphics
