#include "script/SurfaceImageObject.h"

#include "script/NativeBinding.h"
#include "script/ScriptImage.h"

namespace talvex::script {

namespace {

const JSClass SurfaceImageClass = ResourceClass<ScriptImage>("image");

// Draws the image with its top-left at (x, y) unless this frame is skipped.
void ImageBlit(NativeCall& call, int x, int y) {
    if (ScriptImage* self = ThisResource<ScriptImage>(call.cx, call.args, &SurfaceImageClass))
        video::BlitImage(self->image.get(), x, y);
}

const JSFunctionSpec SurfaceImageMethods[] = {
    TALVEX_METHOD("blit", "tvImageBlit", ImageBlit, Frame::Draws),
    JS_FS_END,
};

} // namespace

JSObject* NewSurfaceImageObject(JSContext* cx, graphics::ImageHandle image) {
    return NewScriptImageObject(cx, &SurfaceImageClass, std::move(image), SurfaceImageMethods);
}

} // namespace talvex::script
