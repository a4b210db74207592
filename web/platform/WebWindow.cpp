// The web build's window and message queue. There is no window of the
// engine's own: the page draws what the video driver presents (the
// caption becomes its title), and its input arrives through the page's
// input buffer, turned into the messages Window.cpp makes of SDL's events.
// Message boxes go to standard error, as natively without a display, and
// to the page, which shows them over the game.
#include "platform/InjectedMessages.h"
#include "platform/Termination.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "web/platform/PageInput.h"
#include "web/platform/PageMessages.h"

#include <cstdio>

namespace talvex::platform {

namespace {

Message CloseMessage() {
    Message message;
    message.type = MessageType::Close;
    return message;
}

// False for an event of no type the window procedure knows.
bool ToMessage(const web::PageEvent& event, Message& message) {
    using web::PageEventType;
    message = Message();
    switch (event.type) {
    case PageEventType::KeyDown:
    case PageEventType::KeyUp:
        if (event.code <= 0 || event.code > 255)
            return false;
        message.code = event.code;
        message.repeat = event.y != 0;
        if (event.type == PageEventType::KeyUp)
            message.type = MessageType::KeyUp;
        else if (event.x != 0 || event.code == vk::Menu || event.code == vk::F10)
            message.type = MessageType::SysKeyDown; // as Window.cpp: Alt, F10, keys with Alt
        else
            message.type = MessageType::KeyDown;
        return true;
    case PageEventType::MouseMove:
        message.type = MessageType::MouseMove;
        message.x = event.x;
        message.y = event.y;
        return true;
    case PageEventType::MouseDown:
    case PageEventType::MouseUp:
        if (event.code < 0 || event.code > 2)
            return false;
        message.type = event.type == PageEventType::MouseDown ? MessageType::MouseButtonDown
                                                              : MessageType::MouseButtonUp;
        message.code = event.code;
        return true;
    case PageEventType::Close:
        message.type = MessageType::Close;
        return true;
    }
    return false;
}

} // namespace

PlatformWindow::~PlatformWindow() = default;

bool InitWindowSystem() {
    return true;
}

bool HasDisplay() {
    return false;
}

std::unique_ptr<PlatformWindow> CreateMainWindow() {
    return std::make_unique<PlatformWindow>(nullptr);
}

void* NativeWindowHandle(PlatformWindow*) {
    return nullptr;
}

void SetWindowCaption(PlatformWindow*, const std::string& caption) {
    web::PostTitle(caption);
}

bool TakePendingMessage(Message& message) {
    if (IsTerminationRequested() || web::PageCloseRequested()) {
        message = CloseMessage();
        return true;
    }
    if (TakeInjectedMessage(message))
        return true;
    web::PageEvent event;
    while (web::TakePageEvent(event))
        if (ToMessage(event, message))
            return true;
    return false;
}

bool IsCloseRequestPending() {
    if (IsTerminationRequested() || web::PageCloseRequested())
        return true;
    return InjectedCloseWaiting();
}

// Positions come from the page in screen pixels already.
void SetMousePositionMapping(void (*)(int*, int*)) {}

bool WarpMouseForTest(PlatformWindow*, int, int) {
    return false;
}

void NoteExitMessage(const std::string& text) {
    web::PostExitMessage(text);
}

// As natively without a display: the text on standard error, the page's
// overlay in place of the box, and no wait for the player.
void ShowMessageBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    web::PostMessageBox(title, text);
}

} // namespace talvex::platform
