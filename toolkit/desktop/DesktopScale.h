// Reads what the desktop says about its scale and its usable area; the choice
// itself is made by ScaleChoice.h.
#pragma once

#include <SDL.h>

#include "toolkit/desktop/ScaleChoice.h"

namespace pellamo::toolkit {

// GDK_SCALE from the environment, and on X11 Xft.dpi from the X resources of
// the display the window is on (as the desktop's settings daemon or xrdb put
// them on the root window).
DesktopScaleHints ReadDesktopScaleHints(SDL_Window* window);

// Whether the window system itself multiplies a window's size by the output's
// scale (Wayland), so the game asks for its design size and finds out the
// scale from the pixels it is given.
bool ScaledByCompositor();

// The usable area of the display the window is on, or of the first one.
SDL_Rect UsableBounds(SDL_Window* window);

}  // namespace pellamo::toolkit
