// The web program links the headless driver (the page presents what it
// holds): its entry points, as VideoDriverApi.h declares them, with a
// FlipScreen that also hands the presented screen to the page.
#include "web/platform/LinkedDrivers.h"

#include "drivers/video/VideoDriverApi.h"
#include "drivers/video/shared/DriverScreen.h"
#include "web/platform/PagePresent.h"

namespace talvex::web {

namespace {

// The headless driver's own flip (frame capture) first.
void FlipScreenToPage() {
    ::FlipScreen();
    const drivers::Compositor& screen = drivers::DriverScreen();
    if (screen.Width() > 0)
        PresentToPage(screen.Pixels(), screen.Width(), screen.Height());
}

// Every required entry point from the one list, and the optional ones the
// headless driver has; a name is found at its first entry, so the page's
// FlipScreen comes before the driver's.
#define TALVEX_LINKED(name) {#name, reinterpret_cast<void*>(&::name)},
#define TALVEX_LINKED_Required(name) TALVEX_LINKED(name)
#define TALVEX_LINKED_Optional(name)
#define TALVEX_LINKED_ENTRY(need, result, name, parameters) TALVEX_LINKED_##need(name)
const LinkedSymbol HeadlessSymbols[] = {
    {"FlipScreen", reinterpret_cast<void*>(&FlipScreenToPage)},
    TALVEX_VIDEO_ENTRY_POINTS(TALVEX_LINKED_ENTRY) //
    TALVEX_LINKED(ApplyColorMaskToRectangle)       //
    TALVEX_LINKED(BlitImages)                      //
    {nullptr, nullptr},
};
#undef TALVEX_LINKED_ENTRY
#undef TALVEX_LINKED_Optional
#undef TALVEX_LINKED_Required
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
