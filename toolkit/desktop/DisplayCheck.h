// Whether SDL's video driver shows anything at all. Without a display SDL
// falls back to a driver that draws into memory (offscreen, dummy), and the
// game would run unseen, holding its lock, for ever.
#pragma once

namespace pellamo::toolkit {

// Call after SDL's video has started. Throws std::runtime_error
// ("cannot open a display: ...") when SDL chose a driver without a screen
// that nobody asked for; SDL_VIDEODRIVER (or its hint) set explicitly may
// choose any driver, as the tests do.
void RequireDisplay();

}  // namespace pellamo::toolkit
