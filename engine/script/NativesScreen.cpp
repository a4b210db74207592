// Natives for the screen, images, text and windows. None are defined yet.
#include "script/NativeFamilies.h"

bool DefineScreenNatives(JSContext* cx, JS::HandleObject global) {
    (void)cx;
    (void)global;
    return true;
}
