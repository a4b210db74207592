/*
 * Hands a driver image over to a new script object and reports its pixel memory, counted at four
 * bytes a pixel, once that object exists.
 */
#include "script/ScriptImage.h"

#include <memory>

namespace talvex::script {

ScriptObject NewScriptImageObject(NativeCall& call, const ResourceType* type,
                                  graphics::ImageHandle image, const NativeSpec* methods) {
    size_t bytes = 0;
    // Measured before the move below empties `image`; 640 by 480 gives 1,228,800 bytes, a null
    // image 0.
    if (image)
        bytes = static_cast<size_t>(video::GetImageWidth(image.get())) *
                static_cast<size_t>(video::GetImageHeight(image.get())) * 4;
    auto resource = std::make_unique<ScriptImage>();
    resource->image = std::move(image);
    ScriptImage* self = resource.get();
    ScriptObject object = NewResourceObject(call, type, std::move(resource), methods);
    if (object)
        AccountMemory(object, *self, bytes);
    return object;
}

} // namespace talvex::script
