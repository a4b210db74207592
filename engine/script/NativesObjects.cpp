// Natives for the file, menu, spriteset and animation. None are defined yet.
#include "script/NativeFamilies.h"

bool DefineObjectNatives(JSContext* cx, JS::HandleObject global) {
    (void)cx;
    (void)global;
    return true;
}
