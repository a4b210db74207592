/*
 * Wraps a driver image in a script object and keeps the collector's count of its pixel memory
 * balanced: the number of bytes reported is stored beside the image, and the finalizer takes back
 * that same number before it deletes both.
 */
#include "script/ScriptImage.h"

namespace talvex::script {

template <> void FinalizeResource<ScriptImage>(JS::GCContext*, JSObject* object) {
    if (auto* self = JS::GetMaybePtrFromReservedSlot<ScriptImage>(object, 0)) {
        if (self->accountedBytes)
            JS::RemoveAssociatedMemory(object, self->accountedBytes, JS::MemoryUse::Embedding2);
        delete self;
    }
    JS::SetReservedSlot(object, 0, JS::UndefinedValue());
}

// (GCC 12 takes the stack root's registration for a dangling pointer.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
JSObject* NewScriptImageObject(JSContext* cx, const JSClass* clazz, graphics::ImageHandle image,
                               const JSFunctionSpec* methods) {
    size_t bytes = 0;
    // Four bytes a pixel, so 320 by 240 gives 307200. A null image stays at 0 and is never
    // reported.
    if (image)
        bytes = static_cast<size_t>(video::GetImageWidth(image.get())) *
                static_cast<size_t>(video::GetImageHeight(image.get())) * 4;
    auto resource = std::make_unique<ScriptImage>();
    resource->image = std::move(image);
    // Kept because the move below empties `resource`, while the byte count can only be stored once
    // the object exists.
    ScriptImage* self = resource.get();
    JS::RootedObject object(cx, NewResourceObject(cx, clazz, std::move(resource), nullptr));
    if (!object)
        return nullptr;
    // Reported before anything else can fail, so the finalizer's account
    // always matches.
    if (bytes) {
        JS::AddAssociatedMemory(object, bytes, JS::MemoryUse::Embedding2);
        self->accountedBytes = bytes;
    }
    if (methods && !JS_DefineFunctions(cx, object, methods))
        return nullptr;
    return object;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace talvex::script
