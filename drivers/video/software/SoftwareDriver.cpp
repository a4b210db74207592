// The windowed video driver: the compositor's screen shown in the main
// window through an SDL streaming texture, scaled by a whole number.
// Windowed, the window is the screen size times the scale ([Video] Scale,
// or the largest that fits the desktop); full screen, the picture is scaled
// by the largest whole number that fits and centred on black.
#include "drivers/video/VideoDriverApi.h"
#include "drivers/video/shared/DriverScreen.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <memory>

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
    int scaleSetting = 0;
    bool fullscreen = false;
    // Where the last frame went in the window: its scale and top-left.
    int scale = 1;
    int left = 0;
    int top = 0;
};

Display& TheDisplay() {
    static Display display;
    return display;
}

// The largest whole scale at which width × height fits the desktop, at least 1.
int FittingScale(SDL_Window* window, int width, int height) {
    int index = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &bounds) != 0)
        return 1;
    return std::max(1, std::min(bounds.w / width, bounds.h / height));
}

// The window system applies size changes later; waits a little for the
// window to reach its new size so the next frame is drawn for it. Events
// read meanwhile stay queued for the engine.
void WaitForWindowSize(SDL_Window* window, int width, int height) {
    for (int attempt = 0; attempt < 200; ++attempt) { // at most about a second
        SDL_PumpEvents();
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w == width && h == height)
            return;
        SDL_Delay(5);
    }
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
            WaitForWindowSize(display.window, bounds.w, bounds.h);
        return;
    }
    SDL_SetWindowFullscreen(display.window, 0);
    int scale = display.scaleSetting > 0
                    ? display.scaleSetting
                    : FittingScale(display.window, screen.Width(), screen.Height());
    SDL_SetWindowSize(display.window, screen.Width() * scale, screen.Height() * scale);
    SDL_SetWindowPosition(display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    WaitForWindowSize(display.window, screen.Width() * scale, screen.Height() * scale);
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
    display.scale =
        std::max(1, std::min(outputWidth / screen.Width(), outputHeight / screen.Height()));
    display.left = (outputWidth - screen.Width() * display.scale) / 2;
    display.top = (outputHeight - screen.Height() * display.scale) / 2;
    return true;
}

// Draws the screen into the renderer's back buffer, placed by Place.
bool Render(Display& display) {
    const Compositor& screen = DriverScreen();
    if (!display.texture || screen.Width() <= 0)
        return false;
    if (!Place(display))
        return false;
    SDL_UpdateTexture(display.texture.get(), nullptr, screen.Pixels(),
                      screen.Width() * static_cast<int>(sizeof(RGBA)));
    // The whole window, at its size now: the renderer does not always hear
    // of a size change in time (switching to full screen, for one).
    SDL_RenderSetViewport(display.renderer.get(), nullptr);
    SDL_SetRenderDrawColor(display.renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(display.renderer.get());
    SDL_Rect target{display.left, display.top, screen.Width() * display.scale,
                    screen.Height() * display.scale};
    SDL_RenderCopy(display.renderer.get(), display.texture.get(), nullptr, &target);
    return true;
}

SDL_Renderer* MakeRenderer(SDL_Window* window) {
    if (SDL_Renderer* existing = SDL_GetRenderer(window))
        SDL_DestroyRenderer(existing);
    if (SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED))
        return accelerated;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

void ReleaseOutput(Display& display) {
    display.texture.reset();
    display.renderer.reset();
}

// A renderer may recreate the window (to make it an OpenGL one), so it is
// made before the window is placed and sized.
bool CreateOutput(Display& display) {
    const Compositor& screen = DriverScreen();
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
    SDL_ShowWindow(display.window);
    ApplyWindowMode(display);
    Place(display);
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
    if (Render(display))
        SDL_RenderPresent(display.renderer.get());
}

void ToggleFullscreen() {
    Display& display = TheDisplay();
    if (!display.window || !display.renderer)
        return;
    display.fullscreen = !display.fullscreen;
    ApplyWindowMode(display);
    Place(display);
    FlipScreen();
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
