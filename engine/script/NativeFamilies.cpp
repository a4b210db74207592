// The natives every script host defines on a new global, and what the
// natives find of the running game.
#include "script/NativeFamilies.h"

#include "script/EngineServices.h"

#include <cstdlib>

namespace talvex::script {

bool DefineNativeFamilies(NativeScope& scope) {
    return DefineSystemNatives(scope) && DefineScreenNatives(scope) && DefineMapNatives(scope) &&
           DefineSurfaceNatives(scope) && DefineObjectNatives(scope) &&
           DefineMapQueryNatives(scope) && DefineConsoleNatives(scope) &&
           DefinePersonNatives(scope) && DefineSharedNatives(scope);
}

void NoRunningGame() {
    std::abort();
}

ScriptFiles& Files() {
    return Services().Files();
}

} // namespace talvex::script
