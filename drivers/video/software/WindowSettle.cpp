#include "drivers/video/software/WindowSettle.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace talvex::drivers {

namespace {

constexpr int Attempts = 200; // 5 ms apart
constexpr int PauseMs = 5;

// X: asks the server itself, since SDL reports a new size as soon as it is
// asked for, before the server has applied it.
bool ShownOnX(Display* display, Window xwindow, int width, int height) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, xwindow, &attributes) &&
           attributes.map_state == IsViewable && attributes.width == width &&
           attributes.height == height;
}

bool ShownBySdl(SDL_Window* window, int width, int height) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return w == width && h == height && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
}

} // namespace

bool WaitUntilShownAtSize(SDL_Window* window, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    bool x11 = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        SDL_PumpEvents();
        bool shown = x11 ? ShownOnX(info.info.x11.display, info.info.x11.window, width, height)
                         : ShownBySdl(window, width, height);
        if (shown) {
            // The server's notices of the change came before its answer; SDL
            // takes them in now, so the renderer sizes itself to match.
            SDL_PumpEvents();
            return true;
        }
        SDL_Delay(PauseMs);
    }
    return false;
}

} // namespace talvex::drivers
