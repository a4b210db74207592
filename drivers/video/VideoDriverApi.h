#pragma once
// The entry points every video driver plug-in exports with C linkage.
// The engine resolves them by name with dlsym (see engine/graphics/VideoDriver).
// Pixels are RGBA bytes, rows top to bottom, no gaps between rows.
#include "common/Color.h"

struct VideoImage;               // a picture held by the driver
using Image = VideoImage*;       // opaque handle; nullptr is "no image"

extern "C" {
// `window` is the platform window (an SDL_Window*), or null when there is none.
bool InitVideoDriver(void* window, int width, int height);
bool CloseVideoDriver();
void FlipScreen();
void SetClippingRectangle(int x, int y, int width, int height);
void GetClippingRectangle(int* x, int* y, int* width, int* height);
void ApplyColorMask(RGBA color);
Image CreateImage(int width, int height, const RGBA* pixels);
Image GrabImage(int x, int y, int width, int height);
void DestroyImage(Image image);
void BlitImage(Image image, int x, int y);
int GetImageWidth(Image image);
int GetImageHeight(Image image);
RGBA* LockImage(Image image);
void UnlockImage(Image image);
// mode 1: opaque copy (animation frames); mode 2: alpha-blended like a blit.
void DirectBlit(int x, int y, int width, int height, const RGBA* pixels, int mode);
void DirectGrab(int x, int y, int width, int height, RGBA* pixels);
}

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
