#include "toolkit/desktop/ScreenSaver.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "toolkit/desktop/X11Window.h"

namespace pellamo::toolkit {
namespace {

// The X server's own screen saver (and its power saving), for this client
// alone: the server ends the suspension should the connection close.
bool SuspendXScreenSaver(SDL_Window* window, bool suspend) {
    const X11Window x11 = X11WindowOf(window);
    if (!x11) return false;
    int event = 0, error = 0;
    if (!XScreenSaverQueryExtension(x11.display, &event, &error)) return false;
    XScreenSaverSuspend(x11.display, suspend ? True : False);
    XFlush(x11.display);
    return true;
}

}  // namespace

void LeaveScreenSaverAlone() { SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1"); }

ScreenSaver::ScreenSaver(std::optional<std::string> sessionAddress) : service_(std::move(sessionAddress)) {
    service_.OnNoService = [this] { HoldThroughSdl(); };
}

ScreenSaver::~ScreenSaver() {
    // The X server and the compositor end this client's holds as it leaves;
    // the service is told by its own destructor.
    service_.OnNoService = nullptr;
}

void ScreenSaver::HoldOff(SDL_Window* window, const std::string& programName, const std::string& activity) {
    heldOff_ = true;
    if (!x11Held_) x11Held_ = SuspendXScreenSaver(window, true);
    service_.Hold(programName, activity);
}

// Only where the desktop has no screen saver service, and not on X11 (held
// above already): SDL then asks the compositor, its own attempt at the
// service failing as quickly as ours did.
void ScreenSaver::HoldThroughSdl() {
    if (!heldOff_ || x11Held_ || sdlHeld_) return;
    SDL_DisableScreenSaver();
    sdlHeld_ = true;
}

void ScreenSaver::Release(SDL_Window* window) {
    heldOff_ = false;
    service_.Release();
    if (x11Held_) SuspendXScreenSaver(window, false);
    x11Held_ = false;
    if (sdlHeld_) SDL_EnableScreenSaver();
    sdlHeld_ = false;
}

}  // namespace pellamo::toolkit
