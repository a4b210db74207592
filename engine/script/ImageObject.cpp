#include "script/ImageObject.h"

#include "script/NativeBinding.h"
#include "script/ScriptImage.h"

#include <memory>

namespace talvex::script {

namespace {

// One class per maker, both named "image".
const ResourceType LoadedImageClass = ResourceClass<ScriptImage>("image");
const ResourceType GrabbedImageClass = ResourceClass<ScriptImage>("image");

const ResourceType* ClassOf(ImageObjectKind kind) {
    return kind == ImageObjectKind::Loaded ? &LoadedImageClass : &GrabbedImageClass;
}

// The image of a method's `this` when it is an image of either kind.
video::Image ThisImage(NativeCall& call) {
    for (const ResourceType* type : {&LoadedImageClass, &GrabbedImageClass})
        if (ScriptImage* self = ThisResource<ScriptImage>(call, type))
            return self->image.get();
    return nullptr;
}

// The methods return true even after the script's stop flag was set.
void ImageBlit(NativeCall& call, int x, int y) {
    if (video::Image image = ThisImage(call))
        video::BlitImage(image, x, y);
}

int ImageGetWidth(NativeCall& call) {
    video::Image image = ThisImage(call);
    return image ? video::GetImageWidth(image) : 0;
}

int ImageGetHeight(NativeCall& call) {
    video::Image image = ThisImage(call);
    return image ? video::GetImageHeight(image) : 0;
}

const NativeSpec ImageMethods[] = {
    TALVEX_METHOD("blit", "tvImageBlit", ImageBlit, Frame::Draws),
    TALVEX_METHOD("getWidth", "tvImageGetWidth", ImageGetWidth, Frame::Any),
    TALVEX_METHOD("getHeight", "tvImageGetHeight", ImageGetHeight, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

ScriptObject NewImageObject(NativeCall& call, graphics::ImageHandle image, ImageObjectKind kind) {
    return NewScriptImageObject(call, ClassOf(kind), std::move(image), ImageMethods);
}

} // namespace talvex::script
