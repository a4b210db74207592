// Natives for the surface objects. None are defined yet.
#include "script/NativeFamilies.h"

bool DefineSurfaceNatives(JSContext* cx, JS::HandleObject global) {
    (void)cx;
    (void)global;
    return true;
}
