/*
 * Watches another program's window and sends it input over one X connection, which the object
 * opens and closes. WaitForMap yields the window handle that the reading and focusing calls take.
 * The error handler swallows X errors for the whole process, so a failed request shows up as an
 * empty result or as no effect.
 */
#include "XProbe.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <stdexcept>

namespace pellamo::bench {
namespace {

// Reading a window that is just being mapped or has gone away fails with
// BadMatch or BadWindow; the caller simply tries again.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    // An empty mask has no lowest set bit, so the loop below would never find one.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) ++shift;
    // Scales by the channel's own maximum, whatever its width: with mask 0xf800 the shift is 11,
    // and a raw 11 becomes 11 * 255 / 31 = 90.
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

}  // namespace

XProbe::XProbe() {
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) throw std::runtime_error("cannot open the display named by DISPLAY");
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // Waits until the server has processed the selection; until then a window could be mapped
    // without an event.
    XSync(display_, False);
}

XProbe::~XProbe() { XCloseDisplay(display_); }

std::optional<Window> XProbe::WaitForMap(std::chrono::steady_clock::duration timeout,
                                         const std::function<bool()>& keepWaiting) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Empty Xlib's queue before polling: events already read from the socket no longer make it
        // readable.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !keepWaiting()) return std::nullopt;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        // Sleeps 50 ms at most, so that keepWaiting is asked again even when no event comes.
        poll(&connection, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
    }
}

std::vector<Rgb> XProbe::Capture(Window window, const Area& area) {
    XImage* image = XGetImage(display_, window, area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    // An area reaching outside the window also ends here, and CountPurplish then gives 0.
    if (image == nullptr) return {};
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(area.width * area.height));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.push_back({Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                              Channel(pixel, image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return pixels;
}

int XProbe::CountPurplish(Window window, const Area& area) {
    int count = 0;
    for (const Rgb pixel : Capture(window, area)) count += IsPurplish(pixel) ? 1 : 0;
    return count;
}

std::string XProbe::Title(Window window) {
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length 256 counts 32-bit units, so at most 1024 bytes of title are read.
    if (XGetWindowProperty(display_, window, name, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && type == utf8 && format == 8) {
        title.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return title;
}

void XProbe::Focus(Window window) {
    // The window must be viewable by now, or the server refuses the focus and nothing reports it.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XProbe::PressKey(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    // The last argument is a delay, and CurrentTime is 0, so press and release follow at once.
    // They go to whichever window has the focus.
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

}  // namespace pellamo::bench
