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

#include <new>
#include <optional>

namespace talvex::script {

namespace {

// What a surface object owns. Every new object, a clone included, starts
// with a white pen and a transparent black brush.
//
// The collector only sees the small object, not the pixels it owns; the
// pixels are reported to it (AccountPixels), so that a script dropping
// surfaces in a loop gets them collected before memory runs away. The
// finalizer takes the report back.
struct SurfaceObject : AccountedResource {
    explicit SurfaceObject(Surface picture) : surface(std::move(picture)) {}
    Surface surface;
    RGBA pen = OpaqueWhite;
    RGBA brush{};
};

void AccountPixels(ScriptObject object, SurfaceObject& self) {
    AccountMemory(object, self,
                  static_cast<size_t>(self.surface.Width()) * self.surface.Height() * sizeof(RGBA));
}

// All makers share the one class; they differ in nothing a script can see.
const ResourceType SurfaceClass = ResourceClass<SurfaceObject>("surface");

// The surface object, or null (and no message) when it cannot be made.
ScriptObject NewSurfaceObject(NativeCall& call, Surface surface);

SurfaceObject* This(NativeCall& call) {
    return ThisResource<SurfaceObject>(call, &SurfaceClass);
}

void SurfaceBlit(NativeCall& call, int x, int y) {
    if (SurfaceObject* self = This(call))
        graphics::BlitSurface(self->surface, x, y);
}

std::optional<ScriptObject> SurfaceCreateImage(NativeCall& call) {
    SurfaceObject* self = This(call);
    if (!self)
        return std::nullopt;
    return NewSurfaceImageObject(
        call, graphics::ImageHandle(graphics::CreateSurfaceImage(self->surface)));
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
        AccountPixels(ThisObject(call), *self);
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
    AccountPixels(ThisObject(call), *self);
}

int SurfaceGetWidth(NativeCall& call) {
    SurfaceObject* self = This(call);
    return self ? self->surface.Width() : 0;
}

int SurfaceGetHeight(NativeCall& call) {
    SurfaceObject* self = This(call);
    return self ? self->surface.Height() : 0;
}

std::optional<ScriptObject> SurfaceClone(NativeCall& call) {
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
    return NewSurfaceObject(call, std::move(copy));
}

const NativeSpec SurfaceMethods[] = {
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
    TALVEX_NATIVES_END,
};

ScriptObject NewSurfaceObject(NativeCall& call, Surface surface) {
    auto owned = std::make_unique<SurfaceObject>(std::move(surface));
    SurfaceObject* self = owned.get();
    ScriptObject object = NewResourceObject(call, &SurfaceClass, std::move(owned), SurfaceMethods);
    if (object)
        AccountPixels(object, *self);
    return object;
}

// Sizes of zero or below, too large, or out of memory: an empty surface.
ScriptObject CreateSurface(NativeCall& call, int width, int height) {
    return NewSurfaceObject(call, Surface(width, height));
}

ScriptObject LoadSurface(NativeCall& call, const std::string& name) {
    // The game has already recorded "Could not load image" when this fails.
    std::unique_ptr<Surface> loaded = Services().LoadSurface(name);
    return NewSurfaceObject(call, loaded ? std::move(*loaded) : Surface());
}

// Allowed under a frame rate, unlike GrabImage.
ScriptObject GrabSurfaceNative(NativeCall& call, int x, int y, int width, int height) {
    return NewSurfaceObject(call, graphics::GrabSurface(x, y, width, height));
}

const NativeSpec SurfaceNatives[] = {
    TALVEX_NATIVE("CreateSurface", CreateSurface, Frame::Any),
    TALVEX_NATIVE("LoadSurface", LoadSurface, Frame::Any),
    TALVEX_NATIVE("GrabSurface", GrabSurfaceNative, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

bool DefineSurfaceNatives(NativeScope& scope) {
    return DefineNatives(scope, SurfaceNatives);
}

} // namespace talvex::script
