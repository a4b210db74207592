// The web program links the headless driver (the page presents what it
// holds): its entry points, as VideoDriverApi.h declares them.
#include "web/platform/LinkedDrivers.h"

#include "drivers/video/VideoDriverApi.h"

namespace talvex::web {

namespace {

#define TALVEX_LINKED(name)                                                                        \
    { #name, reinterpret_cast < void*>(&::name) }
const LinkedSymbol HeadlessSymbols[] = {
    TALVEX_LINKED(InitVideoDriver),
    TALVEX_LINKED(CloseVideoDriver),
    TALVEX_LINKED(FlipScreen),
    TALVEX_LINKED(SetClippingRectangle),
    TALVEX_LINKED(GetClippingRectangle),
    TALVEX_LINKED(ApplyColorMask),
    TALVEX_LINKED(ApplyColorMaskToRectangle),
    TALVEX_LINKED(CreateImage),
    TALVEX_LINKED(GrabImage),
    TALVEX_LINKED(DestroyImage),
    TALVEX_LINKED(BlitImage),
    TALVEX_LINKED(BlitImages),
    TALVEX_LINKED(GetImageWidth),
    TALVEX_LINKED(GetImageHeight),
    TALVEX_LINKED(LockImage),
    TALVEX_LINKED(UnlockImage),
    TALVEX_LINKED(DirectBlit),
    TALVEX_LINKED(DirectGrab),
    {nullptr, nullptr},
};
#undef TALVEX_LINKED

const LinkedDriver Drivers[] = {
    {"headless.so", HeadlessSymbols},
    {nullptr, nullptr},
};

} // namespace

const LinkedDriver* LinkedDrivers() {
    return Drivers;
}

} // namespace talvex::web
