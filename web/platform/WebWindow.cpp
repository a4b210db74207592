// The web build's window and message queue. There is no window of the
// engine's own: the page draws what the video driver presents, and its
// input arrives as injected messages (the same queue tests feed natively).
// Message boxes go to the console.
#include "platform/Termination.h"
#include "platform/Window.h"

#include <cstdio>
#include <deque>

namespace talvex::platform {

namespace {

struct EventQueue {
    std::deque<Message> injected;
    std::function<void()> beforeTake;
};

EventQueue& Queue() {
    static EventQueue queue;
    return queue;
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

bool TakePendingMessage(Message& message) {
    if (IsTerminationRequested()) {
        message = Message{};
        message.type = MessageType::Close;
        return true;
    }
    EventQueue& queue = Queue();
    if (queue.beforeTake)
        queue.beforeTake();
    if (queue.injected.empty())
        return false;
    message = queue.injected.front();
    queue.injected.pop_front();
    return true;
}

bool IsCloseRequestPending() {
    if (IsTerminationRequested())
        return true;
    for (const Message& message : Queue().injected)
        if (message.type == MessageType::Close)
            return true;
    return false;
}

void InjectMessage(const Message& message) {
    Queue().injected.push_back(message);
}

// Positions come from the page in screen pixels already.
void SetMousePositionMapping(void (*)(int*, int*)) {}

void SetMessageSource(std::function<void()> beforeTake) {
    Queue().beforeTake = std::move(beforeTake);
}

bool WarpMouseForTest(PlatformWindow*, int, int) {
    return false;
}

void ShowMessageBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

} // namespace talvex::platform
