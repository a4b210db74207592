#include "script/SurfaceImageObject.h"

#include "script/NativeSupport.h"

namespace {

const JSClass SurfaceImageClass = ResourceClass<ImageHandle>("image");

// Draws the image with its top-left at (x, y) unless this frame is skipped.
bool ImageBlit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "tvImageBlit"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    ImageHandle* image = ThisResource<ImageHandle>(cx, args, &SurfaceImageClass);
    if (image && HostOf(cx).drawEnabled)
        video::BlitImage(image->get(), x, y);
    return true;
}

const JSFunctionSpec SurfaceImageMethods[] = {JS_FN("blit", ImageBlit, 2, 0), JS_FS_END};

} // namespace

JSObject* NewSurfaceImageObject(JSContext* cx, ImageHandle image) {
    return NewResourceObject(cx, &SurfaceImageClass,
                             std::make_unique<ImageHandle>(std::move(image)), SurfaceImageMethods);
}
