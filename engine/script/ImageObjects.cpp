/*
 * Wraps driver images as script objects with the methods blit, getWidth and getHeight.
 * NewImageObject moves the image into a new object under one of two classes, and the methods find
 * it again from `this` through ThisImage and ImageOfObject. A null image is a normal state here,
 * which the methods test before they call the video driver.
 */
#include "script/ImageObjects.h"

#include "script/NativeSupport.h"
#include "script/ScriptImage.h"

#include <memory>

namespace {

// One class per maker, both named "image".
const JSClass LoadedImageClass = ResourceClass<ScriptImage>("image");
const JSClass GrabbedImageClass = ResourceClass<ScriptImage>("image");

// Every kind but Loaded takes the grabbed class, FromSurface included.
const JSClass* ClassOf(ImageObjectKind kind) {
    return kind == ImageObjectKind::Loaded ? &LoadedImageClass : &GrabbedImageClass;
}

Image ThisImage(JSContext* cx, JS::CallArgs& args) {
    // A script can call a detached method with a `this` that is no object, and toObject must not
    // be used then.
    if (!args.thisv().isObject())
        return nullptr;
    JS::RootedObject self(cx, &args.thisv().toObject());
    return ImageOfObject(cx, self);
}

// The methods return true even after the script's stop flag was set.
bool ImageBlit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "tvImageBlit"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    Image image = ThisImage(cx, args);
    if (image && HostOf(cx).drawEnabled)
        video::BlitImage(image, x, y);
    return true;
}

bool ImageGetWidth(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Image image = ThisImage(cx, args);
    args.rval().setInt32(image ? video::GetImageWidth(image) : 0);
    return true;
}

bool ImageGetHeight(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Image image = ThisImage(cx, args);
    args.rval().setInt32(image ? video::GetImageHeight(image) : 0);
    return true;
}

const JSFunctionSpec ImageMethods[] = {
    JS_FN("blit", ImageBlit, 2, 0),
    JS_FN("getWidth", ImageGetWidth, 0, 0),
    JS_FN("getHeight", ImageGetHeight, 0, 0),
    JS_FS_END,
};

} // namespace

JSObject* NewImageObject(JSContext* cx, ImageHandle image, ImageObjectKind kind) {
    return NewScriptImageObject(cx, ClassOf(kind), std::move(image), ImageMethods);
}

// The pointer is borrowed, since the object keeps the image. A class added above must join this
// list too, or its objects give null here.
Image ImageOfObject(JSContext* cx, JS::HandleObject object) {
    for (const JSClass* clazz : {&LoadedImageClass, &GrabbedImageClass})
        if (ScriptImage* self = ResourceOf<ScriptImage>(cx, object, clazz))
            return self->image.get();
    return nullptr;
}
