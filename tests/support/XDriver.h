// What a player's eyes and hands do to the game, done through Xlib and XTest.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "tests/support/Screenshot.h"

namespace pellamo::testsupport {

class XDriver {
public:
    // Connects to the display; throws std::runtime_error when it cannot.
    explicit XDriver(const std::string& displayName);
    ~XDriver();
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;

    Display* Connection() const { return display_; }

    // Viewable top-level windows with this title; a window manager's frame is
    // looked through, so the result is always the client window.
    std::vector<Window> WindowsTitled(const std::string& title);
    // Polls until a window with this title (and accepted by the filter) is viewable.
    std::optional<Window> WaitForWindow(const std::string& title, std::chrono::steady_clock::duration timeout,
                                        const std::function<bool(Window)>& accept = {});
    // _NET_WM_NAME as UTF-8, else WM_NAME converted to UTF-8; empty when unset or gone.
    std::string Title(Window window);
    bool WaitForTitle(Window window, const std::string& title, std::chrono::steady_clock::duration timeout);
    bool IsViewableNow(Window window);
    Rect Geometry(Window window);
    // The window's place on the screen (x, y from the root's corner) and size.
    Rect OnScreen(Window window);
    Rect ScreenArea();
    // The top-level window holding this one: a window manager's frame, or the
    // window itself where there is none.
    Window TopLevel(Window window);
    // The names in an ATOM[] property, e.g. _NET_WM_ALLOWED_ACTIONS.
    std::vector<std::string> Atoms(Window window, const std::string& property);
    // A 32-bit property of any type as numbers, e.g. _MOTIF_WM_HINTS.
    std::vector<long> Longs(Window window, const std::string& property);

    // The whole window, or just an area of it (far cheaper to poll).
    Screenshot Capture(Window window);
    Screenshot Capture(Window window, const Rect& area);

    // Gives the window the keyboard and parks the pointer on it, since Xvfb has
    // no window manager to do either.
    void Focus(Window window, int parkX, int parkY);
    void PressKey(unsigned long keysym);
    // Moves the pointer to window coordinates and presses and releases a button
    // (1 left, 2 middle, 3 right).
    void Click(Window window, int x, int y, unsigned button);
    // The request a window manager sends when the user closes the window.
    void RequestClose(Window window);

    // Counts top-level windows being mapped from now on, to prove none appears.
    void WatchTopLevelMaps();
    int TopLevelMapsSinceWatch();
    // The next top-level window mapped since the watch began, or nothing at
    // the timeout or as soon as keepWaiting() (asked every 50 ms) says there
    // is no point; for a game started after the watch, so its map cannot be missed.
    std::optional<Window> WaitForMap(std::chrono::steady_clock::duration timeout,
                                     const std::function<bool()>& keepWaiting);

private:
    void FindTitled(Window parent, const std::string& title, int depthLeft, std::vector<Window>& found);

    Display* display_ = nullptr;
    int mapsSeen_ = 0;
};

}  // namespace pellamo::testsupport
