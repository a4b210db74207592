#pragma once
// The engine side of every script object of the class "image": the driver
// image it owns. The collector only sees the small object, so the image's
// pixel memory is reported to it; a script that drops images in a loop then
// gets them collected before memory runs away. The finalizer destroys the
// image and takes the report back.
#include "graphics/VideoDriver.h"
#include "script/NativeSupport.h"

#include <cstddef>

namespace talvex::script {

struct ScriptImage {
    graphics::ImageHandle image;
    size_t accountedBytes = 0; // pixel memory the collector has been told of
};

template <> void FinalizeResource<ScriptImage>(JS::GCContext*, JSObject* object);

// A new object of `clazz` owning `image` (which may be null), with `methods`.
// Null (and the image destroyed) when it cannot be made.
JSObject* NewScriptImageObject(JSContext* cx, const JSClass* clazz, graphics::ImageHandle image,
                               const JSFunctionSpec* methods);

} // namespace talvex::script
