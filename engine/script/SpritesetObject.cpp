// Spriteset objects: one reference each to a spriteset in the game's
// spriteset cache, given back when the object is collected.
#include "map/SpritesetCache.h"
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/ObjectMakers.h"

#include <memory>

namespace talvex::script {

namespace {

// Private data of a spriteset object. The cache belongs to the game, which
// outlives the script objects.
struct SpritesetReference {
    map::SpritesetCache* cache = nullptr;
    const map::SpritesetImages* spriteset = nullptr;

    SpritesetReference(map::SpritesetCache* owner, const map::SpritesetImages* images)
        : cache(owner), spriteset(images) {}
    ~SpritesetReference() {
        if (cache && spriteset)
            cache->Release(spriteset);
    }
};

const ResourceType SpritesetClass = ResourceClass<SpritesetReference>("spriteset");

const map::SpritesetImages* ThisSpriteset(NativeCall& call) {
    SpritesetReference* reference = ThisResource<SpritesetReference>(call, &SpritesetClass);
    return reference ? reference->spriteset : nullptr;
}

// Draws even on frames that the frame rate skips.
void SpritesetDrawFrame(NativeCall& call, int direction, int frame, int x, int y) {
    const map::SpritesetImages* spriteset = ThisSpriteset(call);
    if (!spriteset)
        return;
    if (direction < 0 || direction >= spriteset->DirectionCount()) {
        Services().ExitWithMessage("spriteset.drawFrame() called with invalid direction");
        return call.Fail();
    }
    if (frame < 0 || frame >= spriteset->FrameCount(direction)) {
        Services().ExitWithMessage("spriteset.drawFrame() called with invalid frame");
        return call.Fail();
    }
    video::BlitImage(spriteset->FrameImage(direction, frame), x, y);
}

int SpritesetGetNumDirections(NativeCall& call) {
    const map::SpritesetImages* spriteset = ThisSpriteset(call);
    return spriteset ? spriteset->DirectionCount() : 0;
}

// A direction that does not exist has no frames.
int SpritesetGetNumFrames(NativeCall& call, int direction) {
    const map::SpritesetImages* spriteset = ThisSpriteset(call);
    return spriteset ? spriteset->FrameCount(direction) : 0;
}

const NativeSpec SpritesetMethods[] = {
    TALVEX_METHOD("drawFrame", "tvSpritesetDrawFrame", SpritesetDrawFrame, Frame::Any),
    TALVEX_METHOD("getNumDirections", "tvSpritesetGetNumDirections", SpritesetGetNumDirections,
                  Frame::Any),
    TALVEX_METHOD("getNumFrames", "tvSpritesetGetNumFrames", SpritesetGetNumFrames, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

ScriptObject LoadSpritesetObject(NativeCall& call, const std::string& name) {
    map::SpritesetCache* cache = Services().Spritesets();
    const map::SpritesetImages* spriteset =
        cache ? cache->Load(name, Files().OpenScriptFile("spritesets/" + name)) : nullptr;
    if (!spriteset) {
        Services().ExitWithMessage("Could not load spriteset '" + name + "'");
        call.Fail();
        return {};
    }
    return NewResourceObject(call, &SpritesetClass,
                             std::make_unique<SpritesetReference>(cache, spriteset),
                             SpritesetMethods);
}

} // namespace talvex::script
