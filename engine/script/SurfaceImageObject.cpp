#include "script/SurfaceImageObject.h"

#include "script/NativeBinding.h"
#include "script/ScriptImage.h"

namespace talvex::script {

namespace {

const ResourceType SurfaceImageClass = ResourceClass<ScriptImage>("image");

// Draws the image with its top-left at (x, y) unless this frame is skipped.
void ImageBlit(NativeCall& call, int x, int y) {
    if (ScriptImage* self = ThisResource<ScriptImage>(call, &SurfaceImageClass))
        video::BlitImage(self->image.get(), x, y);
}

const NativeSpec SurfaceImageMethods[] = {
    TALVEX_METHOD("blit", "tvImageBlit", ImageBlit, Frame::Draws),
    TALVEX_NATIVES_END,
};

} // namespace

ScriptObject NewSurfaceImageObject(NativeCall& call, graphics::ImageHandle image) {
    return NewScriptImageObject(call, &SurfaceImageClass, std::move(image), SurfaceImageMethods);
}

} // namespace talvex::script
