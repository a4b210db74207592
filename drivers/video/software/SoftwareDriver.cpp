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

void ApplyWindowMode(Display& display) {
    const Compositor& screen = DriverScreen();
    if (display.fullscreen) {
        SDL_SetWindowFullscreen(display.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(display.window, 0);
    int scale = display.scaleSetting > 0
                    ? display.scaleSetting
                    : FittingScale(display.window, screen.Width(), screen.Height());
    SDL_SetWindowSize(display.window, screen.Width() * scale, screen.Height() * scale);
    SDL_SetWindowPosition(display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Draws the screen into the renderer's back buffer, letterboxed by the
// renderer's logical size.
bool Render(Display& display) {
    const Compositor& screen = DriverScreen();
    if (!display.texture || screen.Width() <= 0)
        return false;
    SDL_UpdateTexture(display.texture.get(), nullptr, screen.Pixels(),
                      screen.Width() * static_cast<int>(sizeof(RGBA)));
    SDL_SetRenderDrawColor(display.renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(display.renderer.get());
    SDL_RenderCopy(display.renderer.get(), display.texture.get(), nullptr, nullptr);
    return true;
}

SDL_Renderer* MakeRenderer(SDL_Window* window) {
    if (SDL_Renderer* existing = SDL_GetRenderer(window))
        SDL_DestroyRenderer(existing);
    if (SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED))
        return accelerated;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

extern "C" {

void SetVideoDriverOptions(int scale, int fullscreen) {
    TheDisplay().scaleSetting = scale > 0 ? scale : 0;
    TheDisplay().fullscreen = fullscreen != 0;
}

bool InitVideoDriver(void* window, int width, int height) {
    Display& display = TheDisplay();
    display.texture.reset();
    display.renderer.reset();
    display.window = static_cast<SDL_Window*>(window);
    if (!display.window || !DriverScreen().Reset(width, height))
        return false;
    display.renderer.reset(MakeRenderer(display.window));
    if (!display.renderer) {
        DriverScreen().Release();
        return false;
    }
    SDL_RenderSetLogicalSize(display.renderer.get(), width, height);
    SDL_RenderSetIntegerScale(display.renderer.get(), SDL_TRUE);
    display.texture.reset(SDL_CreateTexture(display.renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!display.texture) {
        display.renderer.reset();
        DriverScreen().Release();
        return false;
    }
    SDL_SetTextureBlendMode(display.texture.get(), SDL_BLENDMODE_NONE);
    ApplyWindowMode(display);
    SDL_ShowWindow(display.window);
    return true;
}

bool CloseVideoDriver() {
    Display& display = TheDisplay();
    display.texture.reset();
    display.renderer.reset();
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
    FlipScreen();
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
