// Natives for the surface objects: CreateSurface, LoadSurface and
// GrabSurface make them; each object owns a Surface with a pen and a brush
// colour and carries the eleven drawing and transfer methods, and its size. The methods
// return true even after an error has stopped the script; only a missing
// argument fails them.
#include "common/MemoryGate.h"
#include "graphics/SurfaceDrawing.h"
#include "graphics/SurfaceScreen.h"
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"
#include "script/SurfaceImageObject.h"

#include <js/MemoryFunctions.h>
#include <new>
#include <optional>

namespace talvex::script {

namespace {

// What a surface object owns. Every new object, a clone included, starts
// with a white pen and a transparent black brush.
struct SurfaceObject {
    explicit SurfaceObject(Surface picture) : surface(std::move(picture)) {}
    Surface surface;
    RGBA pen = OpaqueWhite;
    RGBA brush{};
    size_t accountedBytes = 0; // pixel memory the collector has been told of
};

} // namespace

// The collector only sees the small object, not the pixels it owns; the
// pixels are reported to it (AccountPixels), so that a script dropping
// surfaces in a loop gets them collected before memory runs away. The
// finalizer takes the report back.
template <> void FinalizeResource<SurfaceObject>(JS::GCContext*, JSObject* object) {
    if (auto* self = JS::GetMaybePtrFromReservedSlot<SurfaceObject>(object, 0)) {
        if (self->accountedBytes)
            JS::RemoveAssociatedMemory(object, self->accountedBytes, JS::MemoryUse::Embedding1);
        delete self;
    }
    JS::SetReservedSlot(object, 0, JS::UndefinedValue());
}

namespace {

void AccountPixels(JSObject* object, SurfaceObject& self) {
    size_t bytes = static_cast<size_t>(self.surface.Width()) * self.surface.Height() * sizeof(RGBA);
    if (bytes == self.accountedBytes)
        return;
    if (self.accountedBytes)
        JS::RemoveAssociatedMemory(object, self.accountedBytes, JS::MemoryUse::Embedding1);
    if (bytes)
        JS::AddAssociatedMemory(object, bytes, JS::MemoryUse::Embedding1);
    self.accountedBytes = bytes;
}

// All makers share the one class; they differ in nothing a script can see.
const JSClass SurfaceClass = ResourceClass<SurfaceObject>("surface");

// The surface object, or null (and no message) when it cannot be made.
JSObject* NewSurfaceObject(JSContext* cx, Surface surface);

SurfaceObject* This(NativeCall& call) {
    return ThisResource<SurfaceObject>(call.cx, call.args, &SurfaceClass);
}

void SurfaceBlit(NativeCall& call, int x, int y) {
    if (SurfaceObject* self = This(call))
        graphics::BlitSurface(self->surface, x, y);
}

std::optional<JSObject*> SurfaceCreateImage(NativeCall& call) {
    SurfaceObject* self = This(call);
    if (!self)
        return std::nullopt;
    return NewSurfaceImageObject(
        call.cx, graphics::ImageHandle(graphics::CreateSurfaceImage(self->surface)));
}

void SurfaceSetPenColor(NativeCall& call, RGBA color) {
    if (SurfaceObject* self = This(call))
        self->pen = color;
}

void SurfaceSetBrushColor(NativeCall& call, RGBA color) {
    if (SurfaceObject* self = This(call))
        self->brush = color;
}

void SurfaceSetPixel(NativeCall& call, int x, int y) {
    if (SurfaceObject* self = This(call))
        graphics::SetPixel(self->surface, x, y, self->pen);
}

void SurfaceLine(NativeCall& call, int x1, int y1, int x2, int y2) {
    if (SurfaceObject* self = This(call))
        graphics::DrawLine(self->surface, x1, y1, x2, y2, self->pen);
}

void SurfaceCircle(NativeCall& call, int x, int y, int radius) {
    if (SurfaceObject* self = This(call))
        graphics::DrawCircle(self->surface, x, y, radius, self->pen, self->brush);
}

void SurfaceRectangle(NativeCall& call, int x1, int y1, int x2, int y2) {
    if (SurfaceObject* self = This(call))
        graphics::FillRectangle(self->surface, x1, y1, x2, y2, self->brush);
}

void SurfaceRotate(NativeCall& call, int degrees, bool resize) {
    if (SurfaceObject* self = This(call)) {
        graphics::Rotate(self->surface, degrees, resize);
        AccountPixels(&call.args.thisv().toObject(), *self);
    }
}

void SurfaceResize(NativeCall& call, int width, int height) {
    SurfaceObject* self = This(call);
    if (!self)
        return;
    // No pixels on a side of zero or below: the surface becomes empty. A
    // size too large to allocate leaves it as it was.
    if (width <= 0 || height <= 0)
        self->surface = Surface();
    else
        self->surface.Rescale(width, height);
    AccountPixels(&call.args.thisv().toObject(), *self);
}

int SurfaceGetWidth(NativeCall& call) {
    SurfaceObject* self = This(call);
    return self ? self->surface.Width() : 0;
}

int SurfaceGetHeight(NativeCall& call) {
    SurfaceObject* self = This(call);
    return self ? self->surface.Height() : 0;
}

std::optional<JSObject*> SurfaceClone(NativeCall& call) {
    SurfaceObject* self = This(call);
    if (!self)
        return std::nullopt;
    // A copy that cannot be allocated (or that the game's memory limit
    // refuses) gives an empty clone.
    Surface copy;
    const size_t bytes =
        static_cast<size_t>(self->surface.Width()) * self->surface.Height() * sizeof(RGBA);
    try {
        if (AdmitAllocation(bytes))
            copy = self->surface;
    } catch (const std::bad_alloc&) {
        copy = Surface();
    }
    return NewSurfaceObject(call.cx, std::move(copy));
}

const JSFunctionSpec SurfaceMethods[] = {
    TALVEX_METHOD("blit", "tvSurfaceBlit", SurfaceBlit, Frame::Any),
    TALVEX_METHOD("createImage", "tvSurfaceCreateImage", SurfaceCreateImage, Frame::Any),
    TALVEX_METHOD("setPenColor", "tvSurfaceSetPenColor", SurfaceSetPenColor, Frame::Any),
    TALVEX_METHOD("setBrushColor", "tvSurfaceSetBrushColor", SurfaceSetBrushColor, Frame::Any),
    TALVEX_METHOD("setPixel", "tvSurfaceSetPixel", SurfaceSetPixel, Frame::Any),
    TALVEX_METHOD("line", "tvSurfaceLine", SurfaceLine, Frame::Any),
    TALVEX_METHOD("circle", "tvSurfaceCircle", SurfaceCircle, Frame::Any),
    TALVEX_METHOD("rectangle", "tvSurfaceRectangle", SurfaceRectangle, Frame::Any),
    TALVEX_METHOD("rotate", "tvSurfaceRotate", SurfaceRotate, Frame::Any),
    TALVEX_METHOD("resize", "tvSurfaceResize", SurfaceResize, Frame::Any),
    TALVEX_METHOD("clone", "tvSurfaceClone", SurfaceClone, Frame::Any),
    TALVEX_METHOD("getWidth", "tvSurfaceGetWidth", SurfaceGetWidth, Frame::Any),
    TALVEX_METHOD("getHeight", "tvSurfaceGetHeight", SurfaceGetHeight, Frame::Any),
    JS_FS_END,
};

JSObject* NewSurfaceObject(JSContext* cx, Surface surface) {
    auto owned = std::make_unique<SurfaceObject>(std::move(surface));
    SurfaceObject* self = owned.get();
    JSObject* object = NewResourceObject(cx, &SurfaceClass, std::move(owned), SurfaceMethods);
    if (object)
        AccountPixels(object, *self);
    return object;
}

// Sizes of zero or below, too large, or out of memory: an empty surface.
JSObject* CreateSurface(NativeCall& call, int width, int height) {
    return NewSurfaceObject(call.cx, Surface(width, height));
}

JSObject* LoadSurface(NativeCall& call, const std::string& name) {
    // The game has already recorded "Could not load image" when this fails.
    std::unique_ptr<Surface> loaded = Services().LoadSurface(name);
    return NewSurfaceObject(call.cx, loaded ? std::move(*loaded) : Surface());
}

// Allowed under a frame rate, unlike GrabImage.
JSObject* GrabSurfaceNative(NativeCall& call, int x, int y, int width, int height) {
    return NewSurfaceObject(call.cx, graphics::GrabSurface(x, y, width, height));
}

const JSFunctionSpec SurfaceNatives[] = {
    TALVEX_NATIVE("CreateSurface", CreateSurface, Frame::Any),
    TALVEX_NATIVE("LoadSurface", LoadSurface, Frame::Any),
    TALVEX_NATIVE("GrabSurface", GrabSurfaceNative, Frame::Any),
    JS_FS_END,
};

} // namespace

bool DefineSurfaceNatives(JSContext* cx, JS::HandleObject global) {
    return JS_DefineFunctions(cx, global, SurfaceNatives);
}

} // namespace talvex::script
