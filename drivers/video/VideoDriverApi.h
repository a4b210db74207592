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

// The one list of entry points. Each row is
//   X(Required or Optional, result type, name, (parameters))
// and the list makes their C declarations below, the `<name>Fn` pointer
// types, and the engine's table of resolved pointers
// (engine/graphics/VideoDriver.cpp), which refuses a driver lacking a
// Required one and does without a missing Optional one. A new entry point
// is one row here and its definition in each driver that has it.
//
// `window` is the platform window (an SDL_Window*), or null when there is none.
// DirectBlit's mode 1 is an opaque copy (animation frames); mode 2 blends by
// alpha like a blit.
//
// The optional ones: SetVideoDriverOptions comes before InitVideoDriver with
// engine.ini's [Video] Scale and Fullscreen. ToggleFullscreen answers
// Alt+Enter. WindowToScreen turns a mouse position in the window into screen
// pixels. ReadWindowPixels copies what the window shows into `pixels` when
// `capacity` (in pixels) is enough, and gives the size either way.
// RepaintWindow shows the last presented frame again (the window system lost
// the window's contents). NeedsDisplay is true for a driver that shows a
// window and so is of no use without a display. ApplyColorMaskToRectangle is
// ApplyColorMask limited to a rectangle (cut to the screen, not to the
// clipping rectangle, like ApplyColorMask); the map renderer draws in screen
// bands with it. BlitImages is BlitImage of each entry in order, in one call.
#define TALVEX_VIDEO_ENTRY_POINTS(X)                                                               \
    X(Required, bool, InitVideoDriver, (void* window, int width, int height))                      \
    X(Required, bool, CloseVideoDriver, ())                                                        \
    X(Required, void, FlipScreen, ())                                                              \
    X(Required, void, SetClippingRectangle, (int x, int y, int width, int height))                 \
    X(Required, void, GetClippingRectangle, (int* x, int* y, int* width, int* height))             \
    X(Required, void, ApplyColorMask, (talvex::RGBA color))                                        \
    X(Required, talvex::video::Image, CreateImage,                                                 \
      (int width, int height, const talvex::RGBA* pixels))                                         \
    X(Required, talvex::video::Image, GrabImage, (int x, int y, int width, int height))            \
    X(Required, void, DestroyImage, (talvex::video::Image image))                                  \
    X(Required, void, BlitImage, (talvex::video::Image image, int x, int y))                       \
    X(Required, int, GetImageWidth, (talvex::video::Image image))                                  \
    X(Required, int, GetImageHeight, (talvex::video::Image image))                                 \
    X(Required, talvex::RGBA*, LockImage, (talvex::video::Image image))                            \
    X(Required, void, UnlockImage, (talvex::video::Image image))                                   \
    X(Required, void, DirectBlit,                                                                  \
      (int x, int y, int width, int height, const talvex::RGBA* pixels, int mode))                 \
    X(Required, void, DirectGrab, (int x, int y, int width, int height, talvex::RGBA* pixels))     \
    X(Optional, void, SetVideoDriverOptions, (int scale, int fullscreen))                          \
    X(Optional, void, ToggleFullscreen, ())                                                        \
    X(Optional, void, WindowToScreen, (int* x, int* y))                                            \
    X(Optional, bool, ReadWindowPixels,                                                            \
      (talvex::RGBA * pixels, int capacity, int* width, int* height))                              \
    X(Optional, void, RepaintWindow, ())                                                           \
    X(Optional, bool, NeedsDisplay, ())                                                            \
    X(Optional, void, ApplyColorMaskToRectangle,                                                   \
      (int x, int y, int width, int height, talvex::RGBA color))                                   \
    X(Optional, void, BlitImages, (const talvex::video::ImageBlit* blits, int count))

#define TALVEX_VIDEO_DECLARE(need, result, name, parameters)                                       \
    TALVEX_VIDEO_EXPORT result name parameters;
extern "C" {
TALVEX_VIDEO_ENTRY_POINTS(TALVEX_VIDEO_DECLARE)
} // extern "C"
#undef TALVEX_VIDEO_DECLARE

namespace talvex::video {

// Function-pointer types of the entry points, for the engine's loader.
#define TALVEX_VIDEO_POINTER_TYPE(need, result, name, parameters)                                  \
    using name##Fn = result(*) parameters;
TALVEX_VIDEO_ENTRY_POINTS(TALVEX_VIDEO_POINTER_TYPE)
#undef TALVEX_VIDEO_POINTER_TYPE

} // namespace talvex::video
