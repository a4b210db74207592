// Natives for the map engine. None are defined yet.
#include "script/NativeFamilies.h"

bool DefineMapNatives(JSContext* cx, JS::HandleObject global) {
    (void)cx;
    (void)global;
    return true;
}
