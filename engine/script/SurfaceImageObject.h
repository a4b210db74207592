#pragma once
// The image objects a surface's createImage makes: class "image", owning a
// driver image that its finalizer destroys, with a blit method only.
#include "graphics/VideoDriver.h"
#include "script/NativeSupport.h"

namespace talvex::script {

// Null (and the image destroyed) when the object cannot be made.
ScriptObject NewSurfaceImageObject(NativeCall& call, graphics::ImageHandle image);

} // namespace talvex::script
