#pragma once
// Script objects of the class "image" made by LoadImage and GrabImage: each
// owns one driver image, which its finalizer destroys when the script
// engine collects the object, and has blit, getWidth and getHeight. An
// object whose load failed holds no image, and its methods then do nothing.
// (A surface's createImage makes the third kind, with blit only; see
// SurfaceImageObject.h.)
#include "graphics/VideoDriver.h"
#include "script/NativeSupport.h"

namespace talvex::script {

enum class ImageObjectKind { Loaded, Grabbed };

// Null when the object cannot be made; the image is destroyed then.
ScriptObject NewImageObject(NativeCall& call, graphics::ImageHandle image, ImageObjectKind kind);

} // namespace talvex::script
