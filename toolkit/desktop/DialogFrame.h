// The frame every form asks for: a title bar and a close box, no minimise,
// maximise or full-screen. SDL has no call for that, so on X11 the window
// manager is told through the Motif hints most window managers read.
#pragma once

#include <SDL.h>

namespace pellamo::toolkit {

// Sets the hints on an X11 window that is not mapped yet; elsewhere (the
// Wayland and offscreen drivers) it does nothing.
void AskForDialogFrame(SDL_Window* window);

}  // namespace pellamo::toolkit
