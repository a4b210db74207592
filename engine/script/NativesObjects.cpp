// Natives for save files, menus, spritesets and animations.
#include "script/NativeFamilies.h"
#include "script/NativeSupport.h"
#include "script/ObjectNatives.h"
#include "shell/EngineServices.h"

namespace {

// Plays anim/<name> until a key is pressed. A file that cannot be played
// ends the game with a message, but the script goes on; the result is true
// either way.
bool PlayAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "PlayAnimation"))
        return false;
    Services().PlayAnimation(ArgString(cx, args[0]));
    args.rval().setBoolean(true);
    return true;
}

const JSFunctionSpec ObjectNatives[] = {
    JS_FN("PlayAnimation", PlayAnimation, 1, 0),
    JS_FN("OpenFile", OpenFileNative, 1, 0),
    JS_FN("Menu", MenuNative, 0, 0),
    JS_FN("LoadSpriteset", LoadSpritesetNative, 1, 0),
    JS_FS_END,
};

} // namespace

bool DefineObjectNatives(JSContext* cx, JS::HandleObject global) {
    return JS_DefineFunctions(cx, global, ObjectNatives);
}
