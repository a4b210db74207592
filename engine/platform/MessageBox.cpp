#include "platform/Window.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace talvex::platform {

namespace {

bool MessageBoxesWanted() {
    const char* setting = std::getenv("TALVEX_MESSAGE_BOX");
    return !(setting && std::strcmp(setting, "0") == 0);
}

} // namespace

void ShowMessageBox(const std::string& title, const std::string& text) {
    // The text's own line breaks end its lines; one more ends the last.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (!MessageBoxesWanted() || !HasDisplay())
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

} // namespace talvex::platform
