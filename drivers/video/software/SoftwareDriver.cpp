// The windowed video driver: the compositor's screen shown in the main
// window, scaled by a whole number: written straight into the window's own
// pixels (WindowSurface), or, where the window system has none or
// SDL_RENDER_DRIVER names a renderer, through an SDL streaming texture.
// Windowed, the window is the screen size times the scale ([Video] Scale,
// or the largest that fits the desktop); full screen, the picture is scaled
// by the largest whole number that fits and centred on black.
#include "drivers/video/VideoDriverApi.h"
#include "drivers/video/shared/DriverScreen.h"
#include "drivers/video/software/WindowSettle.h"
#include "drivers/video/software/WindowSurface.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

// The entry points are C functions at global scope; the drivers' own code
// they call is in talvex::drivers.
using talvex::RGBA;
using talvex::drivers::Compositor;
using talvex::drivers::DriverScreen;
using talvex::drivers::Placement;
using talvex::drivers::PlacePicture;
using talvex::drivers::WaitUntilShownAtSize;
using talvex::drivers::WindowSurface;

namespace {

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

struct Display {
    SDL_Window* window = nullptr;
    // The texture belongs to the renderer, so it is declared after it and
    // released first.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;
    // Used instead of the renderer when it opens.
    WindowSurface surface;
    int scaleSetting = 0;
    bool fullscreen = false;
    // The window's place and size when full screen began, and the screen
    // size it showed: leaving full screen at that screen size gives them back.
    SDL_Rect windowed{0, 0, 0, 0};
    int windowedTop = 0; // the window manager's frame then
    int windowedLeft = 0;
    int windowedScreenWidth = 0;
    int windowedScreenHeight = 0;
    // The screen size last told that its Scale does not fit.
    int warnedWidth = 0;
    int warnedHeight = 0;
    // The texture holds a presented frame (it starts undefined).
    bool presented = false;
    // Where the last frame went in the window: its scale and top-left.
    int scale = 1;
    int left = 0;
    int top = 0;
};

Display& TheDisplay() {
    static Display display;
    return display;
}

// The largest whole scale at which width × height fits the desktop's usable
// area with room for the window manager's frame, at least 1.
int FittingScale(SDL_Window* window, int width, int height) {
    int index = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &bounds) != 0)
        return 1;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    return std::max(
        1, std::min((bounds.w - left - right) / width, (bounds.h - top - bottom) / height));
}

// The windowed scale for the screen size: the setting, unless it is 0 (the
// largest that fits) or too large for the desktop, which falls back to the
// largest that fits and says so once for each screen size.
int WindowScale(Display& display, int width, int height) {
    int fitting = FittingScale(display.window, width, height);
    if (display.scaleSetting <= 0)
        return fitting;
    if (display.scaleSetting <= fitting)
        return display.scaleSetting;
    if (display.warnedWidth != width || display.warnedHeight != height) {
        display.warnedWidth = width;
        display.warnedHeight = height;
        std::fprintf(stderr, "Scale=%d does not fit the desktop at %d x %d; using Scale=%d\n",
                     display.scaleSetting, width, height, fitting);
    }
    return fitting;
}

void ApplyWindowMode(Display& display) {
    const Compositor& screen = DriverScreen();
    if (display.fullscreen) {
        // The window is first made as large as the display, so it covers it
        // even where no window manager applies the full-screen state.
        SDL_Rect bounds;
        int index = SDL_GetWindowDisplayIndex(display.window);
        bool known = SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) == 0;
        if (known) {
            SDL_SetWindowPosition(display.window, bounds.x, bounds.y);
            SDL_SetWindowSize(display.window, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(display.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (known)
            WaitUntilShownAtSize(display.window, bounds.w, bounds.h);
        return;
    }
    SDL_SetWindowFullscreen(display.window, 0);
    const SDL_Rect before = display.windowed;
    display.windowed = SDL_Rect{0, 0, 0, 0};
    if (before.w > 0 && display.windowedScreenWidth == screen.Width() &&
        display.windowedScreenHeight == screen.Height()) {
        SDL_SetWindowSize(display.window, before.w, before.h);
        WaitUntilShownAtSize(display.window, before.w, before.h);
        // The place is the inside's; SDL puts it there by the frame it knows,
        // which comes back a little after full screen ends.
        for (int attempt = 0; attempt < 50; ++attempt) {
            int top = 0;
            int left = 0;
            SDL_PumpEvents();
            if (SDL_GetWindowBordersSize(display.window, &top, &left, nullptr, nullptr) != 0 ||
                (top == display.windowedTop && left == display.windowedLeft))
                break;
            SDL_Delay(10);
        }
        SDL_SetWindowPosition(display.window, before.x, before.y);
        return;
    }
    int scale = WindowScale(display, screen.Width(), screen.Height());
    SDL_SetWindowSize(display.window, screen.Width() * scale, screen.Height() * scale);
    SDL_SetWindowPosition(display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    WaitUntilShownAtSize(display.window, screen.Width() * scale, screen.Height() * scale);
}

void KeepPlacement(Display& display, const Placement& placed) {
    display.scale = placed.scale;
    display.left = placed.left;
    display.top = placed.top;
}

// Places the picture in the window as it is now: the largest whole scale
// that fits, centred.
bool Place(Display& display) {
    const Compositor& screen = DriverScreen();
    int outputWidth = 0;
    int outputHeight = 0;
    if (!display.renderer || screen.Width() <= 0 ||
        SDL_GetRendererOutputSize(display.renderer.get(), &outputWidth, &outputHeight) != 0)
        return false;
    KeepPlacement(display,
                  PlacePicture(outputWidth, outputHeight, screen.Width(), screen.Height()));
    return true;
}

// Draws the last presented frame into the renderer's back buffer, placed
// by Place; black until a frame has been presented.
bool Render(Display& display) {
    const Compositor& screen = DriverScreen();
    if (!display.texture || screen.Width() <= 0)
        return false;
    if (!Place(display))
        return false;
    // The whole window, at its size now: the renderer does not always hear
    // of a size change in time (switching to full screen, for one).
    SDL_RenderSetViewport(display.renderer.get(), nullptr);
    SDL_SetRenderDrawColor(display.renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(display.renderer.get());
    if (!display.presented)
        return true;
    SDL_Rect target{display.left, display.top, screen.Width() * display.scale,
                    screen.Height() * display.scale};
    SDL_RenderCopy(display.renderer.get(), display.texture.get(), nullptr, &target);
    return true;
}

// The window's pixels drawn from the screen as it is, black before the
// first frame. From FlipScreen that is the frame presented; a window that
// changed size has lost its pixels, and shows the screen as drawn so far
// until the next frame.
void DrawWindowSurface(Display& display) {
    const Compositor& screen = DriverScreen();
    Placement placed;
    if (display.surface.Present(display.presented ? screen.Pixels() : nullptr, screen.Width(),
                                screen.Height(), placed))
        KeepPlacement(display, placed);
}

void Present(Display& display) {
    if (display.surface.IsOpen()) {
        // The window keeps its pixels until it changes size.
        if (!display.surface.ShowAgain())
            DrawWindowSurface(display);
        return;
    }
    if (Render(display))
        SDL_RenderPresent(display.renderer.get());
}

// Puts the window in its mode (size, full screen) and waits for it. An
// OpenGL drawable takes a new size only at its next buffer swap, so one
// present follows at once: the next frame is then drawn at the size the
// window has. The first one is black while no frame has been presented.
void ApplyWindowModeAndSettle(Display& display) {
    ApplyWindowMode(display);
    Place(display);
    Present(display);
}

SDL_Renderer* MakeRenderer(SDL_Window* window) {
    if (SDL_Renderer* existing = SDL_GetRenderer(window))
        SDL_DestroyRenderer(existing);
    // SDL's software renderer draws into the window's surface, which SDL
    // would otherwise keep in a texture of another renderer; after the
    // window grows, that one shows only the old size's rows. The window
    // system's own surface follows every size.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED))
        return accelerated;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

void ReleaseOutput(Display& display) {
    display.presented = false;
    display.surface.Close();
    display.texture.reset();
    display.renderer.reset();
}

// A renderer may recreate the window (to make it an OpenGL one), so it is
// made before the window is placed and sized.
bool CreateOutput(Display& display) {
    const Compositor& screen = DriverScreen();
    const char* namedRenderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!(namedRenderer && *namedRenderer) && display.surface.Open(display.window))
        return true;
    display.renderer.reset(MakeRenderer(display.window));
    if (!display.renderer)
        return false;
    display.texture.reset(SDL_CreateTexture(display.renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STREAMING, screen.Width(),
                                            screen.Height()));
    if (!display.texture) {
        display.renderer.reset();
        return false;
    }
    SDL_SetTextureBlendMode(display.texture.get(), SDL_BLENDMODE_NONE);
    return true;
}

} // namespace

extern "C" {

bool NeedsDisplay() {
    return true;
}

void SetVideoDriverOptions(int scale, int fullscreen) {
    TheDisplay().scaleSetting = scale > 0 ? scale : 0;
    TheDisplay().fullscreen = fullscreen != 0;
}

bool InitVideoDriver(void* window, int width, int height) {
    Display& display = TheDisplay();
    ReleaseOutput(display);
    display.window = static_cast<SDL_Window*>(window);
    if (!display.window || !DriverScreen().Reset(width, height))
        return false;
    if (!CreateOutput(display)) {
        DriverScreen().Release();
        return false;
    }
    if (!(SDL_GetWindowFlags(display.window) & SDL_WINDOW_SHOWN)) {
        // Shown at its first size first: the window manager's frame, which
        // the scale leaves room for, is known once it is on the screen.
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(display.window, &w, &h);
        SDL_ShowWindow(display.window);
        WaitUntilShownAtSize(display.window, w, h);
    }
    ApplyWindowModeAndSettle(display);
    return true;
}

bool CloseVideoDriver() {
    Display& display = TheDisplay();
    ReleaseOutput(display);
    DriverScreen().Release();
    return true;
}

void FlipScreen() {
    Display& display = TheDisplay();
    const Compositor& screen = DriverScreen();
    if (display.surface.IsOpen()) {
        display.presented = true;
        DrawWindowSurface(display);
        return;
    }
    if (!display.texture || screen.Width() <= 0)
        return;
    SDL_UpdateTexture(display.texture.get(), nullptr, screen.Pixels(),
                      screen.Width() * static_cast<int>(sizeof(RGBA)));
    display.presented = true;
    Present(display);
}

void RepaintWindow() {
    Present(TheDisplay());
}

void ToggleFullscreen() {
    Display& display = TheDisplay();
    if (!display.window || (!display.renderer && !display.surface.IsOpen()))
        return;
    if (!display.fullscreen) {
        SDL_GetWindowPosition(display.window, &display.windowed.x, &display.windowed.y);
        SDL_GetWindowSize(display.window, &display.windowed.w, &display.windowed.h);
        if (SDL_GetWindowBordersSize(display.window, &display.windowedTop, &display.windowedLeft,
                                     nullptr, nullptr) != 0)
            display.windowedTop = display.windowedLeft = 0;
        display.windowedScreenWidth = DriverScreen().Width();
        display.windowedScreenHeight = DriverScreen().Height();
    }
    display.fullscreen = !display.fullscreen;
    ApplyWindowModeAndSettle(display);
    Present(display);
}

void WindowToScreen(int* x, int* y) {
    const Display& display = TheDisplay();
    const Compositor& screen = DriverScreen();
    if (!x || !y || screen.Width() <= 0 || display.scale <= 0)
        return;
    // Positions over the black border are pulled onto the picture's edge.
    *x = std::clamp((*x - display.left) / display.scale, 0, screen.Width() - 1);
    *y = std::clamp((*y - display.top) / display.scale, 0, screen.Height() - 1);
}

bool ReadWindowPixels(RGBA* pixels, int capacity, int* width, int* height) {
    Display& display = TheDisplay();
    if (display.surface.IsOpen()) {
        if (display.surface.Read(pixels, capacity, width, height))
            return true;
        // The window changed size since it was drawn.
        DrawWindowSurface(display);
        return display.surface.Read(pixels, capacity, width, height);
    }
    int w = 0;
    int h = 0;
    if (!display.renderer || SDL_GetRendererOutputSize(display.renderer.get(), &w, &h) != 0)
        return false;
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (!pixels)
        return true;
    if (w <= 0 || h <= 0 || capacity / w < h || !Render(display))
        return false;
    // Reading the back buffer after drawing it again gives what the last
    // present put on the window, through the same scaling.
    return SDL_RenderReadPixels(display.renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels,
                                w * static_cast<int>(sizeof(RGBA))) == 0;
}

} // extern "C"
