// Natives for the surface objects: CreateSurface, LoadSurface and
// GrabSurface make them; each object owns a Surface with a pen and a brush
// colour and carries the eleven drawing and transfer methods. The methods
// return true even after an error has stopped the script; only a missing
// argument fails them.
#include "graphics/SurfaceDrawing.h"
#include "graphics/SurfaceScreen.h"
#include "script/NativeFamilies.h"
#include "script/NativeSupport.h"
#include "script/SurfaceImageObject.h"
#include "shell/EngineServices.h"

#include <new>

namespace {

// What a surface object owns. Every new object, a clone included, starts
// with a white pen and a transparent black brush.
struct SurfaceObject {
    explicit SurfaceObject(Surface picture) : surface(std::move(picture)) {}
    Surface surface;
    RGBA pen = OpaqueWhite;
    RGBA brush{};
};

// All makers share the one class; they differ in nothing a script can see.
const JSClass SurfaceClass = ResourceClass<SurfaceObject>("surface");

// The surface object, or null (and no message) when it cannot be made.
JSObject* NewSurfaceObject(JSContext* cx, Surface surface);

SurfaceObject* This(JSContext* cx, JS::CallArgs& args) {
    return ThisResource<SurfaceObject>(cx, args, &SurfaceClass);
}

bool SurfaceBlit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "tvSurfaceBlit"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    if (SurfaceObject* self = This(cx, args))
        BlitSurface(self->surface, x, y);
    return true;
}

bool SurfaceCreateImage(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 0, "tvSurfaceCreateImage"))
        return false;
    SurfaceObject* self = This(cx, args);
    if (!self)
        return true;
    JSObject* image = NewSurfaceImageObject(cx, ImageHandle(CreateSurfaceImage(self->surface)));
    if (!image)
        return false;
    args.rval().setObject(*image);
    return true;
}

bool SurfaceSetPenColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "tvSurfaceSetPenColor"))
        return false;
    RGBA color = GetColorArgument(cx, args[0]);
    if (SurfaceObject* self = This(cx, args))
        self->pen = color;
    return true;
}

bool SurfaceSetBrushColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "tvSurfaceSetBrushColor"))
        return false;
    RGBA color = GetColorArgument(cx, args[0]);
    if (SurfaceObject* self = This(cx, args))
        self->brush = color;
    return true;
}

bool SurfaceSetPixel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "tvSurfaceSetPixel"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    if (SurfaceObject* self = This(cx, args))
        SetPixel(self->surface, x, y, self->pen);
    return true;
}

bool SurfaceLine(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 4, "tvSurfaceLine"))
        return false;
    int x1 = ArgInt(cx, args[0]);
    int y1 = ArgInt(cx, args[1]);
    int x2 = ArgInt(cx, args[2]);
    int y2 = ArgInt(cx, args[3]);
    if (SurfaceObject* self = This(cx, args))
        DrawLine(self->surface, x1, y1, x2, y2, self->pen);
    return true;
}

bool SurfaceCircle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 3, "tvSurfaceCircle"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    int radius = ArgInt(cx, args[2]);
    if (SurfaceObject* self = This(cx, args))
        DrawCircle(self->surface, x, y, radius, self->pen, self->brush);
    return true;
}

bool SurfaceRectangle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 4, "tvSurfaceRectangle"))
        return false;
    int x1 = ArgInt(cx, args[0]);
    int y1 = ArgInt(cx, args[1]);
    int x2 = ArgInt(cx, args[2]);
    int y2 = ArgInt(cx, args[3]);
    if (SurfaceObject* self = This(cx, args))
        FillRectangle(self->surface, x1, y1, x2, y2, self->brush);
    return true;
}

bool SurfaceRotate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "tvSurfaceRotate"))
        return false;
    int degrees = ArgInt(cx, args[0]);
    bool resize = ArgBool(cx, args[1]);
    if (SurfaceObject* self = This(cx, args))
        Rotate(self->surface, degrees, resize);
    return true;
}

bool SurfaceResize(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "tvSurfaceResize"))
        return false;
    int width = ArgInt(cx, args[0]);
    int height = ArgInt(cx, args[1]);
    SurfaceObject* self = This(cx, args);
    if (!self)
        return true;
    // No pixels on a side of zero or below: the surface becomes empty. A
    // size too large to allocate leaves it as it was.
    if (width <= 0 || height <= 0)
        self->surface = Surface();
    else
        self->surface.Rescale(width, height);
    return true;
}

bool SurfaceClone(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 0, "tvSurfaceClone"))
        return false;
    SurfaceObject* self = This(cx, args);
    if (!self)
        return true;
    // A copy that cannot be allocated gives an empty clone.
    Surface copy;
    try {
        copy = self->surface;
    } catch (const std::bad_alloc&) {
        copy = Surface();
    }
    JSObject* clone = NewSurfaceObject(cx, std::move(copy));
    if (!clone)
        return false;
    args.rval().setObject(*clone);
    return true;
}

const JSFunctionSpec SurfaceMethods[] = {
    JS_FN("blit", SurfaceBlit, 2, 0),
    JS_FN("createImage", SurfaceCreateImage, 0, 0),
    JS_FN("setPenColor", SurfaceSetPenColor, 1, 0),
    JS_FN("setBrushColor", SurfaceSetBrushColor, 1, 0),
    JS_FN("setPixel", SurfaceSetPixel, 2, 0),
    JS_FN("line", SurfaceLine, 4, 0),
    JS_FN("circle", SurfaceCircle, 3, 0),
    JS_FN("rectangle", SurfaceRectangle, 4, 0),
    JS_FN("rotate", SurfaceRotate, 2, 0),
    JS_FN("resize", SurfaceResize, 2, 0),
    JS_FN("clone", SurfaceClone, 0, 0),
    JS_FS_END,
};

JSObject* NewSurfaceObject(JSContext* cx, Surface surface) {
    return NewResourceObject(cx, &SurfaceClass, std::make_unique<SurfaceObject>(std::move(surface)),
                             SurfaceMethods);
}

// The global makers hand back the object and the negation of the stop flag.
bool ReturnSurface(JSContext* cx, JS::CallArgs& args, Surface surface) {
    JSObject* object = NewSurfaceObject(cx, std::move(surface));
    if (!object)
        return false;
    args.rval().setObject(*object);
    return Finish(cx);
}

bool CreateSurface(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "CreateSurface"))
        return false;
    int width = ArgInt(cx, args[0]);
    int height = ArgInt(cx, args[1]);
    // Sizes of zero or below, too large, or out of memory: an empty surface.
    return ReturnSurface(cx, args, Surface(width, height));
}

bool LoadSurface(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "LoadSurface"))
        return false;
    std::string name = ArgString(cx, args[0]);
    // The game has already recorded "Could not load image" when this fails.
    std::unique_ptr<Surface> loaded = Services().LoadSurface(name);
    return ReturnSurface(cx, args, loaded ? std::move(*loaded) : Surface());
}

bool GrabSurfaceNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 4, "GrabSurface"))
        return false;
    int x = ArgInt(cx, args[0]);
    int y = ArgInt(cx, args[1]);
    int width = ArgInt(cx, args[2]);
    int height = ArgInt(cx, args[3]);
    // Allowed under a frame rate, unlike GrabImage.
    return ReturnSurface(cx, args, GrabSurface(x, y, width, height));
}

} // namespace

bool DefineSurfaceNatives(JSContext* cx, JS::HandleObject global) {
    return JS_DefineFunction(cx, global, "CreateSurface", CreateSurface, 2, 0) &&
           JS_DefineFunction(cx, global, "LoadSurface", LoadSurface, 1, 0) &&
           JS_DefineFunction(cx, global, "GrabSurface", GrabSurfaceNative, 4, 0);
}
