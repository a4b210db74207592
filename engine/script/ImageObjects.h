#pragma once
// Script objects of the class "image": each owns one driver image, which
// its finalizer destroys when the script engine collects the object.
// Images from LoadImage and GrabImage have blit, getWidth and getHeight;
// images from a surface's createImage have blit only. An object whose
// load failed holds no image, and its methods then do nothing.
#include "graphics/VideoDriver.h"

#include <jsapi.h>

enum class ImageObjectKind { Loaded, Grabbed, FromSurface };

// Null when the object cannot be made; the image is destroyed then.
JSObject* NewImageObject(JSContext* cx, ImageHandle image, ImageObjectKind kind);
// The image of an image object of any kind, else null.
Image ImageOfObject(JSContext* cx, JS::HandleObject object);
