// Temporary stand-ins for the platform layer until it is merged: an
// injected-message queue dispatched four at a time and a clock that moves
// only when waited on.
#include "input/Input.h"
#include "platform/Clock.h"
#include "platform/InputPlayback.h"
#include "platform/Window.h"
#include "startup/Messages.h"

#include <cstdint>
#include <deque>
#include <iostream>

namespace {
// Messages leave in the order they were injected: InjectMessage adds at the back and
// TakePendingMessage removes from the front.
std::deque<Message> pending;
uint32_t now = 0;
} // namespace

uint32_t GetMilliseconds() {
    return now;
}
void WaitSlice(uint32_t milliseconds) {
    now += milliseconds;
}
// Each presented frame moves the clock one millisecond, so time passes even in a loop that draws
// without calling WaitSlice.
void OnFramePresented() {
    ++now;
}
bool IsVirtualClock() {
    return true;
}

void InjectMessage(const Message& message) {
    pending.push_back(message);
}
bool TakePendingMessage(Message& message) {
    // Due playback events are injected before the emptiness test, so one that reaches the queue
    // here can be returned by this same call.
    InjectDueInputEvents();
    if (pending.empty())
        return false;
    message = pending.front();
    pending.pop_front();
    return true;
}

void DispatchPendingMessages() {
    Message message;
    // The count is tested before a message is taken, so with five pending the fifth stays queued
    // for the next call instead of being removed and lost.
    for (int i = 0; i < 4 && TakePendingMessage(message); ++i) {
        switch (message.type) {
        case MessageType::KeyDown:
            OnKeyDown(message.code);
            break;
        case MessageType::KeyUp:
            OnKeyUp(message.code);
            break;
        case MessageType::MouseMove:
            OnMouseMove(message.x, message.y);
            break;
        case MessageType::MouseButtonDown:
            OnMouseButtonDown(message.code);
            break;
        case MessageType::MouseButtonUp:
            OnMouseButtonUp(message.code);
            break;
        default:
            break;
        }
    }
}

void ShowMessageBox(const std::string& title, const std::string& text) {
    std::cerr << title << ": " << text << "\n";
}
