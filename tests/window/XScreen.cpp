/*
 * Looks at an X server from outside the program under test, over the one connection that the
 * methods of Connection share. Windows are found by walking the tree down from the root and
 * comparing titles; the id found then goes to the methods that read pixels, place, frame or title,
 * or send keys. A window can vanish between two calls, so protocol errors are swallowed and
 * failure shows in the results of the requests. Test the connection with operator bool first, as
 * the methods use display_ as it is.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace talvex::test {

namespace xscreen {

namespace {

// Windows come and go while the test looks at them; a request about one
// that has just gone must not end the test program.
int IgnoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores this value. Its default handler would print the error and exit.
    return 0;
}

// A window property as the server holds it: its type, format and items.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    // Allocated by Xlib and freed in the destructor; a copy would free it twice, so copying is
    // deleted.
    unsigned char* data = nullptr;
    Property() = default;
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    ~Property() {
        if (data)
            XFree(data);
    }
};

// Up to 4096 bytes of the property `name` of `type` (AnyPropertyType for any).
bool ReadProperty(Display* display, Window window, Atom name, Atom type, Property& property) {
    unsigned long after = 0;
    // The length counts 32-bit units, so 1024 means 4096 bytes. A missing property also gives
    // Success, but with null data, hence the second test.
    return XGetWindowProperty(display, window, name, 0, 1024, False, type, &property.type,
                              &property.format, &property.count, &after,
                              &property.data) == Success &&
           property.data;
}

// The window's title: _NET_WM_NAME (UTF-8) when the program set it, else
// WM_NAME.
std::string WindowName(Display* display, Window window) {
    // True asks for an existing atom: None means that no client has used the name, so no window
    // can have the property.
    Atom netName = XInternAtom(display, "_NET_WM_NAME", True);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", True);
    if (netName != None && utf8 != None) {
        Property name;
        // A property of another type still gives Success, with its real type and no items;
        // comparing the type lets such a window fall back to WM_NAME.
        if (ReadProperty(display, window, netName, utf8, name) && name.type == utf8)
            return std::string(reinterpret_cast<char*>(name.data), name.count);
    }
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return std::string();
    std::string text(name);
    XFree(name);
    return text;
}

// Searches depth first, without testing `parent` itself. The whole tree is walked because a window
// manager may have put the window inside a frame. Siblings come in stacking order, bottom first,
// so the lowest match among them wins.
Window FindBelow(Display* display, Window parent, const std::string& title) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // IsViewable requires the ancestors to be mapped too. A child that does not match is still
        // searched below.
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && WindowName(display, children[i]) == title)
            found = children[i];
        else
            found = FindBelow(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

// Unlike FindBelow, goes on after a match and also lists matches inside matches, a parent before
// its children.
void DescribeBelow(Display* display, Window parent, const std::string& title, std::string& text) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (WindowName(display, children[i]) == title &&
            XGetWindowAttributes(display, children[i], &a)) {
            const char* state = a.map_state == IsViewable     ? "viewable"
                                : a.map_state == IsUnviewable ? "unviewable"
                                                              : "unmapped";
            // Here x and y count from the parent: a 640 x 480 window at 4, 24 in its frame gives "
            // [640x480+4+24 viewable]".
            text += " [" + std::to_string(a.width) + "x" + std::to_string(a.height) + "+" +
                    std::to_string(a.x) + "+" + std::to_string(a.y) + " " + state + "]";
        }
        DescribeBelow(display, children[i], title, text);
    }
    if (children)
        XFree(children);
}

// False when the property is missing, empty or not of format 32. `values` keeps its old content
// when the property cannot be read.
bool LongsProperty(Display* display, Window window, const char* name, std::vector<long>& values) {
    Atom atom = XInternAtom(display, name, True);
    Property property;
    if (atom == None || !ReadProperty(display, window, atom, AnyPropertyType, property))
        return false;
    values.clear();
    // Xlib delivers format-32 items as C longs, even where a long has 64 bits, so they must not be
    // read as 32-bit integers.
    if (property.format == 32)
        for (unsigned long i = 0; i < property.count; ++i)
            values.push_back(reinterpret_cast<long*>(property.data)[i]);
    return !values.empty();
}

// Scales one colour channel to 0..255. With mask 0xF800 and pixel 0x8000, both shift down by 11 to
// 31 and 16, and 16 * 255 / 31 gives 131. A zero mask has no lowest bit to find and would loop
// forever.
uint8_t Component(unsigned long pixel, unsigned long mask) {
    if (!mask)
        return 0;
    while (!(mask & 1)) {
        mask >>= 1;
        pixel >>= 1;
    }
    return static_cast<uint8_t>((pixel & mask) * 255 / mask);
}

} // namespace

Connection::Connection(const std::string& display) {
    // The handler holds for the whole process and stays after this connection closes. It covers
    // protocol errors, not the loss of the server.
    XSetErrorHandler(IgnoreErrors);
    display_ = XOpenDisplay(display.c_str());
}

Connection::~Connection() {
    if (display_)
        XCloseDisplay(display_);
}

int Connection::ScreenWidth() const {
    return DisplayWidth(display_, DefaultScreen(display_));
}

int Connection::ScreenHeight() const {
    return DisplayHeight(display_, DefaultScreen(display_));
}

bool Connection::WindowManagerShowsWindows() const {
    std::vector<long> values;
    if (!LongsProperty(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", values))
        return false;
    // An ordinary window, not override-redirect, so a window manager gets to handle its mapping;
    // becoming viewable shows that it did.
    Window probe =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 16, 16, 0, 0, 0);
    XMapWindow(display_, probe);
    bool shown = false;
    // Waits up to about 2 seconds, 100 times 20 ms. XGetWindowAttributes waits for a reply, which
    // also sends the queued map request.
    for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
        XWindowAttributes attributes;
        shown = XGetWindowAttributes(display_, probe, &attributes) &&
                attributes.map_state == IsViewable;
        if (!shown)
            usleep(20000);
    }
    XDestroyWindow(display_, probe);
    // Waits until the server has handled the destruction, so the probe is gone before the caller
    // looks for windows.
    XSync(display_, False);
    return shown;
}

WindowId Connection::FindViewableWindow(const std::string& title) const {
    return FindBelow(display_, DefaultRootWindow(display_), title);
}

std::string Connection::DescribeWindows(const std::string& title) const {
    std::string text;
    DescribeBelow(display_, DefaultRootWindow(display_), title, text);
    // The leading space matches the entries, so either text can be appended to a message.
    return text.empty() ? " none" : text;
}

bool Connection::ReadWindow(WindowId window, WindowPicture& picture) const {
    XWindowAttributes attributes;
    // XGetImage needs a viewable window. It also fails when part of the window lies off the
    // screen, which gives the null image below.
    if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, RGBA());
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            picture.pixels[static_cast<size_t>(y) * picture.width + x] =
                RGBA{Component(pixel, image->red_mask), Component(pixel, image->green_mask),
                     Component(pixel, image->blue_mask), 255};
        }
    XDestroyImage(image);
    return true;
}

Extents Connection::FrameExtents(WindowId window) const {
    std::vector<long> values;
    Extents extents;
    // The order is left, right, top, bottom, as in Extents. Another number of values leaves all
    // four at 0.
    if (LongsProperty(display_, window, "_NET_FRAME_EXTENTS", values) && values.size() == 4)
        extents = Extents{values[0], values[1], values[2], values[3]};
    return extents;
}

bool Connection::WindowPlace(WindowId window, Place& place) const {
    XWindowAttributes attributes;
    Window child = 0;
    // The x and y in the attributes count from the parent, perhaps a frame, so the window's own 0,
    // 0 is translated to root coordinates.
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        !XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &place.x,
                               &place.y, &child))
        return false;
    place.width = attributes.width;
    place.height = attributes.height;
    return true;
}

std::string Connection::Title(WindowId window) const {
    return WindowName(display_, window);
}

namespace {

// Alt held, `keysym` pressed and released, Alt let go: key events sent to
// the window, past any window manager's grab of the combination.
void PressWithAlt(Display* display, Window window, KeySym keysym) {
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode pressed = XKeysymToKeycode(display, keysym);
    auto send = [&](int type, KeyCode code, unsigned state) {
        XKeyEvent key{};
        key.type = type;
        key.display = display;
        key.window = window;
        key.root = DefaultRootWindow(display);
        key.subwindow = None;
        key.time = CurrentTime;
        key.same_screen = True;
        key.keycode = code;
        key.state = state;
        XEvent event;
        event.xkey = key;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    };
    // `state` holds the modifiers as they were just before the event: none when Alt goes down,
    // still Mod1 when it is let go.
    send(KeyPress, alt, 0);
    send(KeyPress, pressed, Mod1Mask);
    send(KeyRelease, pressed, Mod1Mask);
    send(KeyRelease, alt, Mod1Mask);
    // The server has handled the events on return, but the program may not have read them yet.
    XSync(display, False);
}

} // namespace

void Connection::PressAltEnter(WindowId window) const {
    PressWithAlt(display_, window, XK_Return);
}

void Connection::PressAltF4(WindowId window) const {
    PressWithAlt(display_, window, XK_F4);
}

} // namespace xscreen

} // namespace talvex::test
