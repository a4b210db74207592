// Natives for save files, menus, spritesets and animations.
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"
#include "script/ObjectMakers.h"

namespace talvex::script {

namespace {

// Plays anim/<name> until a key is pressed. A file that cannot be played
// ends the game with a message, but the script goes on; the result is true
// either way.
bool PlayAnimation(NativeCall& call, const std::string& name) {
    Services().PlayAnimation(name);
    call.Return(true);
    return true;
}

const NativeSpec ObjectNatives[] = {
    TALVEX_NATIVE("PlayAnimation", PlayAnimation, Frame::Any),
    TALVEX_NATIVE("OpenFile", OpenFileObject, Frame::Any),
    TALVEX_NATIVE("Menu", NewMenuObject, Frame::Any),
    TALVEX_NATIVE("LoadSpriteset", LoadSpritesetObject, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

bool DefineObjectNatives(NativeScope& scope) {
    return DefineNatives(scope, ObjectNatives);
}

} // namespace talvex::script
