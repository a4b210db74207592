#pragma once
// The main window and its event queue. SDL stays behind this header: the
// rest of the engine sees window "messages" shaped like the ones the window
// procedure handles (keys as Windows virtual-key numbers).
#include <cstdint>
#include <memory>
#include <string>

enum class MessageType {
    KeyDown,    // code: virtual key (auto-repeats included)
    KeyUp,      // code: virtual key
    SysKeyDown, // code: virtual key held with Alt (Alt+F4, Alt+Enter)
    MouseMove,  // x, y: screen pixels
    MouseButtonDown, // code: 0 left, 1 middle, 2 right
    MouseButtonUp,
    Close,      // the window manager asked to close the window
    Paint,
};

struct Message {
    MessageType type = MessageType::Paint;
    int code = 0;
    int x = 0;
    int y = 0;
};

class PlatformWindow;

// Creates the main window titled "Talvex" (null on failure).
std::unique_ptr<PlatformWindow> CreateMainWindow();
// The native handle handed to the video driver (an SDL_Window*).
void* NativeWindowHandle(PlatformWindow* window);

// Takes the next pending message, if any: injected ones first, then the
// window system's.
bool TakePendingMessage(Message& message);
// Queues a message as if the window system had sent it (input playback, tests).
void InjectMessage(const Message& message);

// A message box titled `title`; also written to standard error, one line per
// text line. Without a display only standard error gets it.
void ShowMessageBox(const std::string& title, const std::string& text);
