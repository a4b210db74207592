#pragma once
// The main window and its event queue. SDL stays behind this header: the
// rest of the engine sees window "messages" shaped like the ones the window
// procedure handles (keys as Windows virtual-key numbers).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace talvex::platform {

enum class MessageType {
    KeyDown,         // code: virtual key (auto-repeats included)
    KeyUp,           // code: virtual key
    SysKeyDown,      // code: a key held with Alt, Alt itself, or F10 (Alt+F4, Alt+Enter)
    MouseMove,       // x, y: screen pixels
    MouseButtonDown, // code: 0 left, 1 middle, 2 right
    MouseButtonUp,
    Close, // the window manager asked to close the window
    Paint,
};

struct Message {
    MessageType type = MessageType::Paint;
    int code = 0;
    int x = 0;
    int y = 0;
    bool repeat = false; // a key-down the keyboard's auto-repeat sent
};

// Owns the SDL window. It is created hidden; a driver that draws into it
// shows it, so runs with the headless driver put nothing on the desktop.
class PlatformWindow {
public:
    explicit PlatformWindow(SDL_Window* window) : window_(window) {}
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;
    SDL_Window* Sdl() const { return window_; }

private:
    SDL_Window* window_;
};

// Starts the window system: the desktop's when there is one, else an
// off-screen stand-in so the engine runs the same on servers. False only
// when neither starts.
bool InitWindowSystem();
// True when windows and message boxes reach a real display.
bool HasDisplay();

// Creates the main window titled "Talvex" (null on failure). Starts the
// window system first if needed.
std::unique_ptr<PlatformWindow> CreateMainWindow();
// The native handle handed to the video driver (an SDL_Window*).
void* NativeWindowHandle(PlatformWindow* window);
// Sets the window's caption (UTF-8); nothing for no window.
void SetWindowCaption(PlatformWindow* window, const std::string& caption);

// Takes the next pending message, if any: injected ones first, then the
// window system's.
bool TakePendingMessage(Message& message);
// True when a close is waiting: a termination signal, or the window
// system's close request or Alt+F4 among its pending events (which stay
// queued). For code that cannot take messages now, such as a script that
// never returns.
bool IsCloseRequestPending();
// Queues a message as if the window system had sent it (input playback, tests).
void InjectMessage(const Message& message);
// `beforeTake` runs at the start of every TakePendingMessage, so a source of
// recorded events can inject the ones that are due. An empty function removes it.
void SetMessageSource(std::function<void()> beforeTake);

// How mouse positions in the window become screen pixels; the video driver
// knows its scale and border. Null: window pixels are screen pixels.
void SetMousePositionMapping(void (*windowToScreen)(int* x, int* y));

// Moves the mouse pointer to window coordinates, as a player would (tests).
bool WarpMouseForTest(PlatformWindow* window, int x, int y);

// A message box titled `title`; also written to standard error, one line per
// text line. Without a display, or with TALVEX_MESSAGE_BOX=0 in the
// environment, only standard error gets it and the call returns at once.
void ShowMessageBox(const std::string& title, const std::string& text);

// The game's exit message as the engine is about to show it on the screen.
// Natively the screen is all there is to it; the web build also hands it to
// the page, which shows it once the game has ended.
void NoteExitMessage(const std::string& text);

} // namespace talvex::platform
