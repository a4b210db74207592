// Spriteset objects: one reference each to a spriteset in the game's
// spriteset cache, given back when the object is collected.
#include "map/SpritesetCache.h"
#include "script/NativeSupport.h"
#include "script/ObjectNatives.h"
#include "shell/EngineServices.h"
#include "shell/GameFiles.h"

#include <memory>

namespace {

// Private data of a spriteset object. The cache belongs to the game, which
// outlives the script objects.
struct SpritesetReference {
    SpritesetCache* cache = nullptr;
    const SpritesetImages* spriteset = nullptr;

    SpritesetReference(SpritesetCache* owner, const SpritesetImages* images)
        : cache(owner), spriteset(images) {}
    // Gives back the one reference taken by Load in LoadSpritesetNative. The struct must stay with
    // a single owner, since a copy would release the same reference a second time.
    ~SpritesetReference() {
        if (cache && spriteset)
            cache->Release(spriteset);
    }
};

// The methods and the loader both pass this object's address, which ties the objects made here to
// the SpritesetReference stored in them.
const JSClass SpritesetClass = ResourceClass<SpritesetReference>("spriteset");

// Null when no reference is found for `this`, so each caller tests the result before using it.
const SpritesetImages* ThisSpriteset(JSContext* cx, JS::CallArgs& args) {
    SpritesetReference* reference = ThisResource<SpritesetReference>(cx, args, &SpritesetClass);
    return reference ? reference->spriteset : nullptr;
}

bool SpritesetDrawFrame(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 4, "tvSpritesetDrawFrame"))
        return false;
    const SpritesetImages* spriteset = ThisSpriteset(cx, args);
    if (!spriteset)
        return true;
    int direction = ArgInt(cx, args[0]);
    int frame = ArgInt(cx, args[1]);
    int x = ArgInt(cx, args[2]);
    int y = ArgInt(cx, args[3]);
    // The direction is checked first because the frame limit depends on it. With 4 directions, 0
    // to 3 pass and 4 ends the game with the message.
    if (direction < 0 || direction >= spriteset->DirectionCount()) {
        Services().ExitWithMessage("spriteset.drawFrame() called with invalid direction");
        // In SpiderMonkey, false without a pending exception ends the script, and its try blocks
        // cannot catch that.
        return false;
    }
    if (frame < 0 || frame >= spriteset->FrameCount(direction)) {
        Services().ExitWithMessage("spriteset.drawFrame() called with invalid frame");
        return false;
    }
    video::BlitImage(spriteset->FrameImage(direction, frame), x, y);
    return true;
}

bool SpritesetGetNumDirections(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RequireArgs(cx, args, 0, "tvSpritesetGetNumDirections");
    const SpritesetImages* spriteset = ThisSpriteset(cx, args);
    args.rval().setInt32(spriteset ? spriteset->DirectionCount() : 0);
    return true;
}

// A direction that does not exist has no frames.
bool SpritesetGetNumFrames(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "tvSpritesetGetNumFrames"))
        return false;
    const SpritesetImages* spriteset = ThisSpriteset(cx, args);
    args.rval().setInt32(spriteset ? spriteset->FrameCount(ArgInt(cx, args[0])) : 0);
    return true;
}

// The numbers are only the `length` that scripts see on each function; the argument checks are the
// RequireArgs calls in the natives.
const JSFunctionSpec SpritesetMethods[] = {
    JS_FN("drawFrame", SpritesetDrawFrame, 4, 0),
    JS_FN("getNumDirections", SpritesetGetNumDirections, 0, 0),
    JS_FN("getNumFrames", SpritesetGetNumFrames, 1, 0),
    JS_FS_END,
};

} // namespace

bool LoadSpritesetNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "LoadSpriteset"))
        return false;
    std::string name = ArgString(cx, args[0]);
    SpritesetCache* cache = Services().Spritesets();
    // The cache is given the bare name, while the file is opened below spritesets/: "hero" opens
    // "spritesets/hero". A missing cache and a failed load both end as null and give the same
    // message.
    const SpritesetImages* spriteset =
        cache ? cache->Load(name, Files().OpenScriptFile("spritesets/" + name)) : nullptr;
    if (!spriteset) {
        Services().ExitWithMessage("Could not load spriteset '" + name + "'");
        return false;
    }
    // The reference moves into this call together with the duty to release it, so the null path
    // below must not call Release itself.
    JSObject* object =
        NewResourceObject(cx, &SpritesetClass,
                          std::make_unique<SpritesetReference>(cache, spriteset), SpritesetMethods);
    if (!object)
        return false;
    args.rval().setObject(*object);
    return Finish(cx);
}
