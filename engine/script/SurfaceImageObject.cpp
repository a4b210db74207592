#include "script/SurfaceImageObject.h"

#include "script/NativeSupport.h"
#include "script/ScriptImage.h"

namespace {

const JSClass SurfaceImageClass = ResourceClass<ScriptImage>("image");

// Draws the image with its top-left at (x, y) unless this frame is skipped.
bool ImageBlit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "tvImageBlit"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    ScriptImage* self = ThisResource<ScriptImage>(cx, args, &SurfaceImageClass);
    if (self && HostOf(cx).drawEnabled)
        video::BlitImage(self->image.get(), x, y);
    return true;
}

const JSFunctionSpec SurfaceImageMethods[] = {JS_FN("blit", ImageBlit, 2, 0), JS_FS_END};

} // namespace

JSObject* NewSurfaceImageObject(JSContext* cx, ImageHandle image) {
    return NewScriptImageObject(cx, &SurfaceImageClass, std::move(image), SurfaceImageMethods);
}
