#pragma once
// The entry points every video driver plug-in exports with C linkage.
// The engine resolves them by name with dlsym (see engine/graphics/VideoDriver).
// Pixels are RGBA bytes, rows top to bottom, no gaps between rows.
#include "common/Color.h"

namespace talvex::drivers {
struct VideoImage; // a picture held by the driver
} // namespace talvex::drivers

namespace talvex::video {

using Image = drivers::VideoImage*; // opaque handle; nullptr is "no image"

// One image to draw at x, y, for BlitImages.
struct ImageBlit {
    Image image;
    int x;
    int y;
};

} // namespace talvex::video

// Drivers build with hidden symbols and export just their entry points.
#define TALVEX_VIDEO_EXPORT __attribute__((visibility("default")))

extern "C" {
// `window` is the platform window (an SDL_Window*), or null when there is none.
TALVEX_VIDEO_EXPORT bool InitVideoDriver(void* window, int width, int height);
TALVEX_VIDEO_EXPORT bool CloseVideoDriver();
TALVEX_VIDEO_EXPORT void FlipScreen();
TALVEX_VIDEO_EXPORT void SetClippingRectangle(int x, int y, int width, int height);
TALVEX_VIDEO_EXPORT void GetClippingRectangle(int* x, int* y, int* width, int* height);
TALVEX_VIDEO_EXPORT void ApplyColorMask(talvex::RGBA color);
TALVEX_VIDEO_EXPORT talvex::video::Image CreateImage(int width, int height,
                                                     const talvex::RGBA* pixels);
TALVEX_VIDEO_EXPORT talvex::video::Image GrabImage(int x, int y, int width, int height);
TALVEX_VIDEO_EXPORT void DestroyImage(talvex::video::Image image);
TALVEX_VIDEO_EXPORT void BlitImage(talvex::video::Image image, int x, int y);
TALVEX_VIDEO_EXPORT int GetImageWidth(talvex::video::Image image);
TALVEX_VIDEO_EXPORT int GetImageHeight(talvex::video::Image image);
TALVEX_VIDEO_EXPORT talvex::RGBA* LockImage(talvex::video::Image image);
TALVEX_VIDEO_EXPORT void UnlockImage(talvex::video::Image image);
// mode 1: opaque copy (animation frames); mode 2: alpha-blended like a blit.
TALVEX_VIDEO_EXPORT void DirectBlit(int x, int y, int width, int height, const talvex::RGBA* pixels,
                                    int mode);
TALVEX_VIDEO_EXPORT void DirectGrab(int x, int y, int width, int height, talvex::RGBA* pixels);

// Optional entry points, looked up by name; a driver may leave them out.
// SetVideoDriverOptions comes before InitVideoDriver with engine.ini's
// [Video] Scale and Fullscreen. ToggleFullscreen answers Alt+Enter.
// WindowToScreen turns a mouse position in the window into screen pixels.
// ReadWindowPixels copies what the window shows into `pixels` when
// `capacity` (in pixels) is enough, and gives the size either way.
// RepaintWindow shows the last presented frame again (the window system
// lost the window's contents). NeedsDisplay is true for a driver that shows
// a window and so is of no use without a display.
// ApplyColorMaskToRectangle is ApplyColorMask limited to a rectangle (cut to
// the screen, not to the clipping rectangle, like ApplyColorMask); the map
// renderer draws in screen bands with it. BlitImages is BlitImage of each
// entry in order, in one call.
TALVEX_VIDEO_EXPORT void SetVideoDriverOptions(int scale, int fullscreen);
TALVEX_VIDEO_EXPORT void ToggleFullscreen();
TALVEX_VIDEO_EXPORT void WindowToScreen(int* x, int* y);
TALVEX_VIDEO_EXPORT bool ReadWindowPixels(talvex::RGBA* pixels, int capacity, int* width,
                                          int* height);
TALVEX_VIDEO_EXPORT void RepaintWindow();
TALVEX_VIDEO_EXPORT bool NeedsDisplay();
TALVEX_VIDEO_EXPORT void ApplyColorMaskToRectangle(int x, int y, int width, int height,
                                                   talvex::RGBA color);
TALVEX_VIDEO_EXPORT void BlitImages(const talvex::video::ImageBlit* blits, int count);
}

namespace talvex::video {

// Function-pointer types of the entry points, for the engine's loader.
using InitVideoDriverFn = bool (*)(void*, int, int);
using CloseVideoDriverFn = bool (*)();
using FlipScreenFn = void (*)();
using SetClippingRectangleFn = void (*)(int, int, int, int);
using GetClippingRectangleFn = void (*)(int*, int*, int*, int*);
using ApplyColorMaskFn = void (*)(RGBA);
using CreateImageFn = Image (*)(int, int, const RGBA*);
using GrabImageFn = Image (*)(int, int, int, int);
using DestroyImageFn = void (*)(Image);
using BlitImageFn = void (*)(Image, int, int);
using GetImageWidthFn = int (*)(Image);
using GetImageHeightFn = int (*)(Image);
using LockImageFn = RGBA* (*)(Image);
using UnlockImageFn = void (*)(Image);
using DirectBlitFn = void (*)(int, int, int, int, const RGBA*, int);
using DirectGrabFn = void (*)(int, int, int, int, RGBA*);
using SetVideoDriverOptionsFn = void (*)(int, int);
using ToggleFullscreenFn = void (*)();
using WindowToScreenFn = void (*)(int*, int*);
using ReadWindowPixelsFn = bool (*)(RGBA*, int, int*, int*);
using RepaintWindowFn = void (*)();
using NeedsDisplayFn = bool (*)();
using ApplyColorMaskToRectangleFn = void (*)(int, int, int, int, RGBA);
using BlitImagesFn = void (*)(const ImageBlit*, int);

} // namespace talvex::video
