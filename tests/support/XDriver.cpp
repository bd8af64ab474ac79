/*
 * Finds windows by walking the X window tree, reads their state from properties and attributes,
 * and sends input through XTest, all over the one connection the constructor opens. A window may
 * vanish at any moment, so the queries turn a failed request into an empty result, relying on the
 * error handler that the constructor installs. Input methods end in XSync, so the server has
 * processed the events when they return. The map watch shares a counter and the connection's event
 * queue: WatchTopLevelMaps must come first, and the two methods that use it afterwards take events
 * off the same queue.
 */
#include "tests/support/XDriver.h"

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "tests/support/Polling.h"

namespace pellamo::testsupport {

using namespace std::chrono_literals;
namespace {

// A window can vanish between listing and asking about it (the game closing, the
// error box going away); Xlib's default handler would end the test run for that.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Lengths are asked for in units of 32 bits, so 1024 reads at most 4096 bytes; longer text is cut
// there.
std::string ReadUtf8Property(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count,
                                          &after, &data);
    std::string text;
    // A missing property, or one of another type, still returns Success, so the type and format
    // decide whether the data is text. With format 8, count is a number of bytes.
    if (status == Success && data != nullptr && actualType == type && format == 8)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr) XFree(data);
    return text;
}

}  // namespace

XDriver::XDriver(const std::string& displayName) {
    // The handler belongs to the process, not to this connection, so it also silences errors on
    // other displays and stays in place after the driver is gone.
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(displayName.c_str());
    if (display_ == nullptr) throw std::runtime_error("cannot open display " + displayName);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Keys, clicks and pointer moves need this extension, so its absence is reported here instead
    // of at the first input.
    if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
}

XDriver::~XDriver() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

std::string XDriver::Title(Window window) {
    const Atom netWmName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    std::string text = ReadUtf8Property(display_, window, netWmName, utf8);
    if (!text.empty()) return text;

    XTextProperty property{};
    if (XGetWMName(display_, window, &property) == 0 || property.value == nullptr) return {};
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters that could not be converted and still yields text; only
    // negative values are errors. Just the first string of the list is used.
    if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) >= Success && count > 0 && list != nullptr)
        text = list[0];
    if (list != nullptr) XFreeStringList(list);
    XFree(property.value);
    return text;
}

bool XDriver::IsViewableNow(Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
    // IsViewable means that the window and all its ancestors are mapped; a mapped window inside an
    // unmapped frame does not count.
    return attributes.map_state == IsViewable;
}

Rect XDriver::Geometry(Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return {};
    // The position is relative to the parent, which is a frame where a window manager adds one;
    // OnScreen gives root coordinates.
    return {attributes.x, attributes.y, attributes.width, attributes.height};
}

Rect XDriver::OnScreen(Window window) {
    const Rect size = Geometry(window);
    Window child = 0;
    int x = 0, y = 0;
    // Translates the window's own corner (0, 0), so frames at any depth are accounted for: a
    // client at (4, 20) in a borderless frame at (100, 50) gives (104, 70).
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, size.width, size.height};
}

Rect XDriver::ScreenArea() {
    return {0, 0, DisplayWidth(display_, DefaultScreen(display_)), DisplayHeight(display_, DefaultScreen(display_))};
}

Window XDriver::TopLevel(Window window) {
    const Window root = DefaultRootWindow(display_);
    for (;;) {
        Window rootOut = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // If a window vanishes during the climb, the last one reached is the answer.
        if (XQueryTree(display_, window, &rootOut, &parent, &children, &count) == 0) return window;
        if (children != nullptr) XFree(children);
        // The parent is 0 only when the starting window is the root itself.
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

std::vector<std::string> XDriver::Atoms(Window window, const std::string& property) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    const int status = XGetWindowProperty(display_, window, XInternAtom(display_, property.c_str(), False), 0, 1024,
                                          False, XA_ATOM, &actualType, &format, &count, &after, &data);
    // Xlib hands over format 32 items as C longs, even where a long has 64 bits, so the data must
    // be read as Atom and not as a 32-bit type.
    if (status == Success && data != nullptr && actualType == XA_ATOM && format == 32) {
        const auto* values = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display_, values[i]);
            if (name != nullptr) {
                names.emplace_back(name);
                XFree(name);
            }
        }
    }
    if (data != nullptr) XFree(data);
    return names;
}

std::vector<long> XDriver::Longs(Window window, const std::string& property) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // Reads at most the first 64 items. A missing property comes back with format 0 and so gives
    // an empty list.
    const int status = XGetWindowProperty(display_, window, XInternAtom(display_, property.c_str(), False), 0, 64,
                                          False, AnyPropertyType, &actualType, &format, &count, &after, &data);
    if (status == Success && data != nullptr && format == 32) {
        const auto* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

// Appends matches to found, depth first. With depthLeft 2 at the root, it tests the root's
// children, their children and one level more. A window that matches is not searched further.
void XDriver::FindTitled(Window parent, const std::string& wanted, int depthLeft, std::vector<Window>& found) {
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, parent, &root, &parentOfParent, &children, &count) == 0) return;
    for (unsigned int i = 0; i < count; ++i) {
        const Window child = children[i];
        // Nothing below an unviewable window can be viewable, so the whole branch is skipped.
        if (!IsViewableNow(child)) continue;
        if (Title(child) == wanted)
            found.push_back(child);
        else if (depthLeft > 0)
            FindTitled(child, wanted, depthLeft - 1, found);
    }
    if (children != nullptr) XFree(children);
}

std::vector<Window> XDriver::WindowsTitled(const std::string& wanted) {
    std::vector<Window> found;
    // Depth 2 reaches a client inside a frame inside a window manager's parent.
    FindTitled(DefaultRootWindow(display_), wanted, 2, found);
    return found;
}

std::optional<Window> XDriver::WaitForWindow(const std::string& wanted, std::chrono::steady_clock::duration timeout,
                                             const std::function<bool(Window)>& accept) {
    std::optional<Window> result;
    PollUntil(
        [&] {
            for (Window window : WindowsTitled(wanted)) {
                // An empty filter accepts the first match; calling an empty std::function would
                // throw.
                if (!accept || accept(window)) {
                    result = window;
                    return true;
                }
            }
            return false;
        },
        timeout, 20ms);
    return result;
}

bool XDriver::WaitForTitle(Window window, const std::string& wanted, std::chrono::steady_clock::duration timeout) {
    return PollUntil([&] { return Title(window) == wanted; }, timeout, 10ms);
}

Screenshot XDriver::Capture(Window window) {
    const Rect size = Geometry(window);
    // A window that is gone has size 0 by 0, which the other overload turns into an empty
    // screenshot.
    return Capture(window, {0, 0, size.width, size.height});
}

Screenshot XDriver::Capture(Window window, const Rect& area) {
    if (area.width <= 0 || area.height <= 0) return {};
    XImage* image = XGetImage(display_, window, area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    // The server refuses the request when the window is not viewable or the area reaches outside
    // it; the caller then gets an empty screenshot.
    if (image == nullptr) return {};
    std::vector<Rgb> pixels(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    // Scales one colour channel to 0 to 255, whatever its width in the pixel. With mask 0xF800 the
    // shift is 11 and the maximum 31, so a value of 16 becomes 16 * 255 / 31 = 131.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        // A zero mask would keep the shift loop from ending and make the division one by zero.
        if (mask == 0) return std::uint8_t{0};
        int shift = 0;
        while (((mask >> shift) & 1UL) == 0) ++shift;
        const unsigned long value = (pixel & mask) >> shift;
        const unsigned long maximum = mask >> shift;
        return static_cast<std::uint8_t>(value * 255 / maximum);
    };
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Pixels are stored row by row from the area's own corner: at width 3, x 2 and y 1
            // land at index 5.
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width) + static_cast<std::size_t>(x)] = {
                channel(pixel, image->red_mask), channel(pixel, image->green_mask), channel(pixel, image->blue_mask)};
        }
    }
    XDestroyImage(image);
    return {area, std::move(pixels)};
}

void XDriver::Focus(Window window, int parkX, int parkY) {
    Window child = 0;
    int rootX = 0, rootY = 0;
    // XTest moves the pointer in screen coordinates, so the window's coordinates are translated
    // first.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), parkX, parkY, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    // Should the window close, the focus passes to whatever window is under the pointer.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

// The key goes to whichever window has the focus, so Focus comes first. No modifier is held: a
// keysym that needs Shift presses just its key.
void XDriver::PressKey(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) throw std::runtime_error("no key code for keysym " + std::to_string(keysym));
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

void XDriver::Click(Window window, int x, int y, unsigned button) {
    Window child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    // Each step is synced before the next, so the pointer is in place before the button goes down.
    XSync(display_, False);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

void XDriver::RequestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

void XDriver::WatchTopLevelMaps() {
    // This mask on the root reports maps of its direct children only, not of windows nested inside
    // them.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
    // Events queued before this point are drained uncounted, so the count starts at zero.
    mapsSeen_ = 0;
    XEvent event;
    while (XPending(display_) > 0) XNextEvent(display_, &event);
}

int XDriver::TopLevelMapsSinceWatch() {
    // The round trip brings in every map the server has already handled; without it a recent one
    // could be missed.
    XSync(display_, False);
    XEvent event;
    while (XPending(display_) > 0) {
        XNextEvent(display_, &event);
        if (event.type == MapNotify) ++mapsSeen_;
    }
    // The total runs from the start of the watch, including maps WaitForMap has consumed.
    return mapsSeen_;
}

std::optional<Window> XDriver::WaitForMap(std::chrono::steady_clock::duration timeout,
                                          const std::function<bool()>& keepWaiting) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Queued events are taken before the deadline is checked, so a map that has already
        // arrived is returned even with no time left. XPending also empties the socket, so the
        // poll below does not sleep on events already read.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != MapNotify) continue;
            ++mapsSeen_;
            // Override-redirect windows, such as menus and tooltips, are counted but not returned.
            if (!event.xmap.override_redirect) return event.xmap.window;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !keepWaiting()) return std::nullopt;
        // Sleeps until the server sends something, for at most 50 ms: with 120 ms left and no
        // traffic, the waits are about 50, 50 and 20 ms.
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
    }
}

}  // namespace pellamo::testsupport
