// Whether the program has been asked to quit, for code that holds the window's
// thread for a moment (a note playing) and must let go at once when the
// player closes the window or the session sends SIGTERM or SIGINT.
#pragma once

namespace pellamo::toolkit {

// True when SDL_QUIT is queued. SDL's events are pumped first, so that a
// close or a signal that came meanwhile counts; no event is taken, so the
// quit and every other event stay queued for the event loop. False while
// SDL's events are not running.
bool QuitRequested();

}  // namespace pellamo::toolkit
