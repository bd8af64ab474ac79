// What the outside-in bench programs need from the X server: the game's
// window as it is mapped, its pixels, and key presses through XTest.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pellamo::bench {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The START picture's purple (93,41,229) and its shades; black, white and
// the pads' pale lit ground are not.
inline bool IsPurplish(Rgb c) { return c.g < 200 && c.r > c.g + 30 && c.b > c.g + 30; }

class XProbe {
public:
    // Opens $DISPLAY and starts watching top-level windows being mapped,
    // before the game starts, so its map cannot be missed.
    XProbe();
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    // The next top-level window mapped, or nothing at the timeout or as soon
    // as keepWaiting() (asked every 50 ms) says there is no point.
    std::optional<Window> WaitForMap(std::chrono::steady_clock::duration timeout,
                                     const std::function<bool()>& keepWaiting);
    // The area's pixels, row by row; empty while the window cannot be read.
    std::vector<Rgb> Capture(Window window, const Area& area);
    int CountPurplish(Window window, const Area& area);
    // The window's UTF-8 title (_NET_WM_NAME), empty when unset.
    std::string Title(Window window);

    // Xvfb has no window manager, so the bench gives the game the keyboard.
    void Focus(Window window);
    void PressKey(unsigned long keysym);

private:
    Display* display_ = nullptr;
};

}  // namespace pellamo::bench
