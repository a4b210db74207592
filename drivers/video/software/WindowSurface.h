#pragma once
// Presenting straight into the window's own pixels (SDL's window surface:
// on X11 a shared-memory image the server copies from), with no renderer
// in between: the screen's RGBA pixels are converted into the window's
// pixel format in one pass, each pixel repeated `scale` times across and
// each row `scale` times down, with black around the picture.
#include "common/Color.h"

struct SDL_Window;
struct SDL_Surface;

namespace talvex::drivers {

// Where a width × height picture goes in an output of outputWidth ×
// outputHeight: the largest whole scale that fits (at least 1), centred.
struct Placement {
    int scale = 1;
    int left = 0;
    int top = 0;
};
Placement PlacePicture(int outputWidth, int outputHeight, int width, int height);

class WindowSurface {
public:
    // False when SDL gives the window no surface of 32-bit pixels (a window
    // system without one of its own); the renderer is used then.
    bool Open(SDL_Window* window);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // Draws `pixels` (width × height) into the window's pixels, placed by
    // PlacePicture, and shows them; null pixels leave the picture black.
    // Gives the placement used.
    bool Present(const RGBA* pixels, int width, int height, Placement& placed);
    // Shows the window's pixels again. False when the window changed size
    // since they were drawn (they are gone then and must be drawn anew).
    bool ShowAgain();
    // The window's size, and what it shows as RGBA when `pixels` holds
    // width × height (`capacity` pixels).
    bool Read(RGBA* pixels, int capacity, int* width, int* height);

private:
    SDL_Surface* CurrentSurface();
    bool IsDrawn(const SDL_Surface* surface) const;

    SDL_Window* window_ = nullptr;
    // The surface last drawn into; SDL makes a new one when the window's
    // size changes.
    SDL_Surface* drawn_ = nullptr;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
};

} // namespace talvex::drivers
