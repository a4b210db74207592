/*
 * Hands frames, captions and message boxes to the page through postMessage. The exported functions
 * pass plain pointers to the EM_JS bodies, which copy the pixels or decode the UTF-8 text out of
 * the program's heap before posting, so the caller's memory need only last until the call returns.
 * Both kinds of message box go through one poster and differ in the exit flag.
 */
#include "web/platform/PageMessages.h"

#include <emscripten.h>

namespace talvex::web {

namespace {

// Outside a worker (the engine program under node) there is no page: the
// posts go nowhere.
EM_JS(void, PostFrameToPage, (const void* pixels, int width, int height), {
    if (typeof postMessage != 'function')
        return;
    var bytes = HEAPU8.slice(pixels, pixels + width * height * 4);
    postMessage({t : 'frame', width : width, height : height, pixels : bytes.buffer},
                [bytes.buffer]);
});

EM_JS(void, PostTitleToPage, (const char* text), {
    if (typeof postMessage == 'function')
        postMessage({t : 'title', text : UTF8ToString(text)});
});

EM_JS(void, PostMessageBoxToPage, (const char* title, const char* text, int exit), {
    if (typeof postMessage == 'function')
        postMessage({
            t : 'message',
            title : UTF8ToString(title),
            text : UTF8ToString(text),
            exit : exit != 0
        });
});

} // namespace

// Reads width * height pixels of four bytes without gaps between rows: 320 by 200 copies 256000
// bytes.
void PostFrame(const RGBA* pixels, int width, int height) {
    PostFrameToPage(pixels, width, height);
}

void PostTitle(const std::string& text) {
    PostTitleToPage(text.c_str());
}

void PostMessageBox(const std::string& title, const std::string& text) {
    PostMessageBoxToPage(title.c_str(), text.c_str(), 0);
}

void PostExitMessage(const std::string& text) {
    PostMessageBoxToPage("", text.c_str(), 1);
}

} // namespace talvex::web
