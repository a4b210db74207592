#pragma once

struct SDL_Window;

namespace talvex::drivers {

// Window systems apply a window's mapping and size later than asked (and a
// window manager may take its time over them). Drawing before then is lost
// or lands at the old size, so the driver waits until they are in effect.

// Waits, at most about a second, until the window is shown on the screen at
// width × height; events read meanwhile stay queued for the engine. False
// when it did not get there in time (a window manager refused the size, the
// window is minimised); the window is then drawn at the size it has.
bool WaitUntilShownAtSize(SDL_Window* window, int width, int height);

} // namespace talvex::drivers
