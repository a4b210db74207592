#pragma once
// What an X server shows, read from outside the program that drew it: a
// connection to the server, the engine's window found by its title, its
// pixels as the server holds them, and the window manager's frame around it.
// Xlib stays in XScreen.cpp: its macros clash with other headers.
#include "common/Color.h"

#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace talvex::test {

namespace xscreen {

using WindowId = unsigned long; // an X window, 0 for none

struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<RGBA> pixels; // rows top to bottom, alpha 255
};

// The frame a window manager puts around a window.
struct Extents {
    long left = 0;
    long right = 0;
    long top = 0;
    long bottom = 0;
};

// A window's place on the screen (its top-left in root coordinates) and size.
struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Place& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

class Connection {
public:
    explicit Connection(const std::string& display);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    explicit operator bool() const { return display_ != nullptr; }

    int ScreenWidth() const;
    int ScreenHeight() const;
    // True once a window manager has announced itself on the root window
    // and shows a new window: it announces itself before it handles
    // requests, and may drop the ones that come before it does.
    bool WindowManagerShowsWindows() const;
    // The first viewable window titled `title` (UTF-8); 0 when there is none yet.
    WindowId FindViewableWindow(const std::string& title) const;
    // Every window titled `title`, viewable or not, with its state and
    // place: what a failure message shows when none is viewable.
    std::string DescribeWindows(const std::string& title) const;
    // The window's pixels as the server has them; false if it cannot be read.
    bool ReadWindow(WindowId window, WindowPicture& picture) const;
    // The frame the window manager announced for `window`; all 0 without one.
    Extents FrameExtents(WindowId window) const;
    // Where the window is and how large; false when it is gone.
    bool WindowPlace(WindowId window, Place& place) const;
    // Its title as the program set it (UTF-8).
    std::string Title(WindowId window) const;
    // Alt+Enter and Alt+F4 as key events sent to the window.
    void PressAltEnter(WindowId window) const;
    void PressAltF4(WindowId window) const;

private:
    _XDisplay* display_ = nullptr;
};

} // namespace xscreen

} // namespace talvex::test
