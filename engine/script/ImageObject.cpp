#include "script/ImageObject.h"

#include "script/NativeBinding.h"
#include "script/ScriptImage.h"

#include <memory>

namespace talvex::script {

namespace {

// One class per maker, both named "image".
const JSClass LoadedImageClass = ResourceClass<ScriptImage>("image");
const JSClass GrabbedImageClass = ResourceClass<ScriptImage>("image");

const JSClass* ClassOf(ImageObjectKind kind) {
    return kind == ImageObjectKind::Loaded ? &LoadedImageClass : &GrabbedImageClass;
}

video::Image ThisImage(NativeCall& call) {
    if (!call.args.thisv().isObject())
        return nullptr;
    JS::RootedObject self(call.cx, &call.args.thisv().toObject());
    return ImageOfObject(call.cx, self);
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

const JSFunctionSpec ImageMethods[] = {
    TALVEX_METHOD("blit", "tvImageBlit", ImageBlit, Frame::Draws),
    TALVEX_METHOD("getWidth", "tvImageGetWidth", ImageGetWidth, Frame::Any),
    TALVEX_METHOD("getHeight", "tvImageGetHeight", ImageGetHeight, Frame::Any),
    JS_FS_END,
};

} // namespace

JSObject* NewImageObject(JSContext* cx, graphics::ImageHandle image, ImageObjectKind kind) {
    return NewScriptImageObject(cx, ClassOf(kind), std::move(image), ImageMethods);
}

video::Image ImageOfObject(JSContext* cx, JS::HandleObject object) {
    for (const JSClass* clazz : {&LoadedImageClass, &GrabbedImageClass})
        if (ScriptImage* self = ResourceOf<ScriptImage>(cx, object, clazz))
            return self->image.get();
    return nullptr;
}

} // namespace talvex::script
