// The X connection and window behind an SDL window, for what SDL does not ask
// of an X11 desktop itself.
#pragma once

#include <X11/Xlib.h>

struct SDL_Window;

namespace pellamo::toolkit {

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
    explicit operator bool() const { return display != nullptr; }
};

// Empty where there is no window or it is not on X11 (Wayland, offscreen).
X11Window X11WindowOf(SDL_Window* window);

}  // namespace pellamo::toolkit
