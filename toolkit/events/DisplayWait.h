// Waiting for SDL's next event without SDL's own wake-up messages. On X11,
// SDL's wait sends an event to a window from a second X connection whenever
// an event is queued while it waits; when that event is the close request,
// the window is destroyed before the X server has taken the wake-up, the
// server answers BadWindow on that second connection, and Xlib's default
// handler ends the program with status 1 as SDL quits.
#pragma once

#include <span>

#include <SDL.h>

#include "toolkit/events/LoopSource.h"

namespace pellamo::toolkit {

class GameControllers;

// As SDL_WaitEventTimeout: 1 with an event, 0 when timeoutMs (-1: none) has
// passed. On X11, window's connection is watched directly, and so is the
// news of pads coming and going, and the pads themselves while their input
// counts (padInputCounts), since nothing tells the connection about them;
// elsewhere SDL waits, reading open pads itself. The other sources (the
// screen readers' and the desktop's bus connections) are served meanwhile;
// what they ask of the program arrives as SDL events.
int WaitOnDisplay(SDL_Event& event, int timeoutMs, SDL_Window* window, GameControllers* pads = nullptr,
                  std::span<LoopSource* const> sources = {}, bool padInputCounts = true);

}  // namespace pellamo::toolkit
