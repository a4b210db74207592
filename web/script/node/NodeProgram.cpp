// What the engine program under node needs of the platform beyond what
// web/platform gives today. Weak, so the page's own definitions take their
// place once the web platform layer has them.
#include "platform/Window.h"

#include <string>

namespace talvex::platform {

// No window under node: the caption has nowhere to go.
__attribute__((weak)) void SetWindowCaption(PlatformWindow*, const std::string&) {}

} // namespace talvex::platform

// Emscripten's file systems have no syncfs; a batch of saves falls back to
// syncing each file (OutputFileBatch).
extern "C" __attribute__((weak)) int syncfs(int) {
    return -1;
}
