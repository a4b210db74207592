#include "web/platform/PageInput.h"

#include <emscripten.h>

namespace talvex::web {

namespace {

constexpr int RingSize = 1024;

// The page's Int32Array over the buffer is Module.talvexInput (worker.js).
// Slots: [0] events written, [1] flags (bit 0: close), events from [4].
EM_JS(int, PageEventsWritten, (), {
    var input = Module.talvexInput;
    return input ? Atomics.load(input, 0) : 0;
});

EM_JS(int, PageFlags, (), {
    var input = Module.talvexInput;
    return input ? Atomics.load(input, 1) : 0;
});

EM_JS(void, ReadPageEvent, (int slot, int* fields), {
    var input = Module.talvexInput;
    var base = 4 + 4 * slot;
    for (var i = 0; i < 4; ++i)
        HEAP32[(fields >> 2) + i] = Atomics.load(input, base + i);
});

// Without the page's buffer (node, tests) the wait is a sleep on a buffer
// of its own, or a busy wait where there is no SharedArrayBuffer at all.
EM_JS(void, WaitOnPage, (int written, int milliseconds), {
    var input = Module.talvexInput;
    if (!input && typeof SharedArrayBuffer != 'undefined')
        input = Module.talvexInput = new Int32Array(new SharedArrayBuffer(4 * (4 + 4 * 1024)));
    if (input) {
        Atomics.wait(input, 0, written, milliseconds);
        return;
    }
    var end = Date.now() + milliseconds;
    while (Date.now() < end) {
    }
});

struct Reader {
    int seen = 0;    // events read (or skipped) so far
    int noticed = 0; // events written when the last wait ended
};

Reader& TheReader() {
    static Reader reader;
    return reader;
}

} // namespace

bool TakePageEvent(PageEvent& event) {
    Reader& reader = TheReader();
    const int written = PageEventsWritten();
    if (written - reader.seen > RingSize)
        reader.seen = written - RingSize;
    if (written <= reader.seen)
        return false;
    int fields[4];
    ReadPageEvent(reader.seen % RingSize, fields);
    ++reader.seen;
    event.type = static_cast<PageEventType>(fields[0]);
    event.code = fields[1];
    event.x = fields[2];
    event.y = fields[3];
    return true;
}

bool PageCloseRequested() {
    return (PageFlags() & 1) != 0;
}

// A wait ends early for an event written since the last wait ended, read
// or not: events the engine leaves unread (a Delay takes no messages) do not
// turn its waits into a busy loop, as SDL's queued events do not shorten a
// native sleep.
void WaitForPageEvent(uint32_t milliseconds) {
    Reader& reader = TheReader();
    WaitOnPage(reader.noticed, static_cast<int>(milliseconds));
    reader.noticed = PageEventsWritten();
}

} // namespace talvex::web
