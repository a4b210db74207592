#pragma once
// The engine side of every script object of the class "image": the driver
// image it owns. The collector only sees the small object, so the image's
// pixel memory is reported to it; a script that drops images in a loop then
// gets them collected before memory runs away. The finalizer destroys the
// image and takes the report back.
#include "graphics/VideoDriver.h"
#include "script/NativeSupport.h"

namespace talvex::script {

struct ScriptImage : AccountedResource {
    graphics::ImageHandle image;
};

// A new object of `type` owning `image` (which may be null), with `methods`.
// Null (and the image destroyed) when it cannot be made.
ScriptObject NewScriptImageObject(NativeCall& call, const ResourceType* type,
                                  graphics::ImageHandle image, const NativeSpec* methods);

} // namespace talvex::script
