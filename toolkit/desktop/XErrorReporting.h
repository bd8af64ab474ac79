// X errors reported, not fatal. Xlib's default handler ends the program with
// status 1 on any X error, even one about a window the game has already
// closed on its way out (SDL restores this handler before it closes its X
// connections). The game's records are saved as they change, so an X error
// is a reason to say something, never to end the game.
#pragma once

namespace pellamo::toolkit {

// Before SDL opens the display, so that SDL's own handler passes errors on
// to this one and puts it back when it is done.
void ReportXErrorsOnStderr();

}  // namespace pellamo::toolkit
