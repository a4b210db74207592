/*
 * Keeps one process-wide first-in, first-out queue and a callback that may add to it. Taking a
 * message and looking for a Close both run the callback first, so what it injects at that moment
 * is already seen.
 */
#include "platform/InjectedMessages.h"

#include <deque>
#include <functional>
#include <utility>

namespace talvex::platform {

namespace {

struct InjectedQueue {
    std::deque<Message> messages;
    std::function<void()> beforeTake;
};

// Built on first use, so initialisers of statics elsewhere can already reach it.
InjectedQueue& Queue() {
    static InjectedQueue queue;
    return queue;
}

void RunSource() {
    if (Queue().beforeTake)
        Queue().beforeTake();
}

} // namespace

bool TakeInjectedMessage(Message& message) {
    RunSource();
    InjectedQueue& queue = Queue();
    if (queue.messages.empty())
        return false;
    message = queue.messages.front();
    queue.messages.pop_front();
    return true;
}

bool InjectedCloseWaiting() {
    RunSource();
    for (const Message& message : Queue().messages)
        if (message.type == MessageType::Close)
            return true;
    return false;
}

void InjectMessage(const Message& message) {
    Queue().messages.push_back(message);
}

void SetMessageSource(std::function<void()> beforeTake) {
    Queue().beforeTake = std::move(beforeTake);
}

} // namespace talvex::platform
