#pragma once
// The input the page writes into its SharedArrayBuffer (docs/web.md, "The
// player"): a count of events written, a flags word, and a ring of 1024
// events. The worker reads it in order and waits on it with Atomics.wait.
#include <cstdint>

namespace talvex::web {

enum class PageEventType {
    KeyDown = 1, // code: virtual key; x: 1 with Alt held; y: 1 for an auto-repeat
    KeyUp = 2,
    MouseMove = 3, // x, y: screen pixels
    MouseDown = 4, // code: 0 left, 1 middle, 2 right
    MouseUp = 5,
    Close = 6,
};

struct PageEvent {
    PageEventType type = PageEventType::Close;
    int code = 0;
    int x = 0;
    int y = 0;
};

// The next unread event, if any. Events the reader fell more than the
// ring behind on are lost, the oldest first.
bool TakePageEvent(PageEvent& event);
// Whether the page has asked to close (its stop button, the tab closing).
bool PageCloseRequested();
// Waits until the page writes an event or `milliseconds` pass; at once when
// one was written since the last wait ended. Without the page's buffer (the
// worker started without one) it only waits.
void WaitForPageEvent(uint32_t milliseconds);

} // namespace talvex::web
