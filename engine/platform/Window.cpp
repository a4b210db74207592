#include "platform/Window.h"

#include "platform/Gamepads.h"
#include "platform/InjectedMessages.h"
#include "platform/SdlSubsystems.h"
#include "platform/Termination.h"
#include "platform/VirtualKeys.h"

#include <SDL.h>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace talvex::platform {

namespace {

// How the video driver maps window positions to screen pixels.
using PositionMapping = void (*)(int* x, int* y);
PositionMapping& WindowToScreen() {
    static PositionMapping windowToScreen = nullptr;
    return windowToScreen;
}

bool IsStandInDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

// False for a key without a virtual key, whose event is then skipped. Releases are plain KeyUp
// even with Alt held, while pressing Alt+F4 arrives as SysKeyDown with the code of F4.
bool KeyMessage(const SDL_KeyboardEvent& key, Message& message) {
    int virtualKey = VirtualKeyFromSdlKey(key.keysym.sym);
    if (virtualKey == 0)
        return false;
    message.code = virtualKey;
    message.repeat = key.repeat != 0;
    if (key.type == SDL_KEYUP) {
        message.type = MessageType::KeyUp;
        return true;
    }
    // Alt itself, F10, and any key held with Alt are system keys.
    bool system =
        (key.keysym.mod & KMOD_ALT) != 0 || virtualKey == vk::Menu || virtualKey == vk::F10;
    message.type = system ? MessageType::SysKeyDown : MessageType::KeyDown;
    return true;
}

// Numbers the buttons 0, 1, 2 from left to right; events of further buttons are dropped.
bool MouseButton(uint8_t sdlButton, int& button) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        button = 0;
        return true;
    case SDL_BUTTON_MIDDLE:
        button = 1;
        return true;
    case SDL_BUTTON_RIGHT:
        button = 2;
        return true;
    default:
        return false;
    }
}

// Converts the SDL events the window procedure cares about; false for the rest.
bool ToMessage(const SDL_Event& event, Message& message) {
    message = Message();
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return KeyMessage(event.key, message);
    case SDL_MOUSEMOTION:
        message.type = MessageType::MouseMove;
        message.x = event.motion.x;
        message.y = event.motion.y;
        if (WindowToScreen())
            WindowToScreen()(&message.x, &message.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        message.type = event.type == SDL_MOUSEBUTTONDOWN ? MessageType::MouseButtonDown
                                                         : MessageType::MouseButtonUp;
        return MouseButton(event.button.button, message.code);
    case SDL_QUIT:
        message.type = MessageType::Close;
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            message.type = MessageType::Close;
            return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            message.type = MessageType::Paint;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

PlatformWindow::~PlatformWindow() {
    if (window_)
        SDL_DestroyWindow(window_);
}

bool InitWindowSystem() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // No handlers from SDL: Ctrl+C ends the program as usual, and SIGTERM
    // and SIGHUP are the engine's own (platform/Termination.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // With no desktop to connect to, go straight to the stand-ins: probing
    // for one only prints complaints.
    bool desktop =
        std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (desktop && StartSdlSubsystem(SDL_INIT_VIDEO))
        return true;
    for (const char* standIn : {"offscreen", "dummy"}) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, standIn);
        if (StartSdlSubsystem(SDL_INIT_VIDEO))
            return true;
    }
    return false;
}

bool HasDisplay() {
    if (!InitWindowSystem())
        return false;
    return !IsStandInDriver(SDL_GetCurrentVideoDriver());
}

std::unique_ptr<PlatformWindow> CreateMainWindow() {
    if (!InitWindowSystem())
        return nullptr;
    // The window starts hidden; whoever receives it has to show it.
    SDL_Window* window = SDL_CreateWindow("Talvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          320, 240, SDL_WINDOW_HIDDEN);
    if (!window)
        return nullptr;
    SDL_ShowCursor(SDL_DISABLE);
    return std::make_unique<PlatformWindow>(window);
}

// The handle is SDL's own window pointer, not one of the operating system, and stays owned by
// `window`.
void* NativeWindowHandle(PlatformWindow* window) {
    return window ? window->Sdl() : nullptr;
}

void SetWindowCaption(PlatformWindow* window, const std::string& caption) {
    if (!window || !window->Sdl())
        return;
    // The window system turns the UTF-8 title into the window's name
    // properties by the character type of the current locale; under the
    // program's "C" locale a title beyond ASCII would reach the window
    // manager garbled or not at all. Everything that reads the locale runs on
    // this one thread, so the locale changes only for this call.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = current ? current : "C";
    const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    SDL_SetWindowTitle(window->Sdl(), caption.c_str());
    if (utf8)
        std::setlocale(LC_CTYPE, previous.c_str());
}

bool TakePendingMessage(Message& message) {
    if (IsTerminationRequested()) {
        message = Message{};
        message.type = MessageType::Close;
        return true;
    }
    if (TakeInjectedMessage(message))
        return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    SDL_Event event;
    std::vector<Message> keys;
    while (SDL_PollEvent(&event)) {
        if (GamepadEventToMessages(event, keys)) {
            if (keys.empty())
                continue;
            // A controller event may stand for two keys: the rest wait in line.
            message = keys.front();
            for (size_t i = 1; i < keys.size(); ++i)
                InjectMessage(keys[i]);
            return true;
        }
        if (ToMessage(event, message))
            return true;
    }
    return false;
}

bool IsCloseRequestPending() {
    if (IsTerminationRequested())
        return true;
    // Messages of the installed source (input playback) count too: they
    // are made now rather than when the queue is next read.
    if (InjectedCloseWaiting())
        return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    SDL_PumpEvents();
    // Looked for by type, so a flood of other events cannot hide them.
    if (SDL_HasEvent(SDL_QUIT))
        return true;
    SDL_Event events[256];
    int count = SDL_PeepEvents(events, 256, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE)
            return true;
    count = SDL_PeepEvents(events, 256, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
    for (int i = 0; i < count; ++i)
        if (events[i].key.keysym.sym == SDLK_F4 && (events[i].key.keysym.mod & KMOD_ALT) != 0)
            return true;
    return false;
}

void SetMousePositionMapping(void (*windowToScreen)(int* x, int* y)) {
    WindowToScreen() = windowToScreen;
}

void NoteExitMessage(const std::string&) {}

bool WarpMouseForTest(PlatformWindow* window, int x, int y) {
    if (!window || !window->Sdl())
        return false;
    // Coordinates are relative to the window, before any mapping set by SetMousePositionMapping.
    SDL_WarpMouseInWindow(window->Sdl(), x, y);
    return true;
}

} // namespace talvex::platform
