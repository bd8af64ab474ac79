#include "window/toolkit/desktop/ScreenSaver.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "window/toolkit/desktop/X11Window.h"

namespace pellamo::toolkit {

void LeaveScreenSaverAlone() { SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1"); }

void HoldOffScreenSaver(const char* programName, const char* activity) {
    // SDL reads both when it asks the session bus.
    SDL_SetHint(SDL_HINT_APP_NAME, programName);
    SDL_SetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, activity);
    SDL_DisableScreenSaver();
}

void ReleaseScreenSaver(SDL_Window* window) {
    SDL_EnableScreenSaver();
    // SDL 2.26 holds the X server's screen saver off where the session bus
    // has no screen saver service, but on release asks only the bus, which
    // has nothing to let go of: the X server's hold is ended here. Ending a
    // hold this program does not have does nothing.
    const X11Window x11 = X11WindowOf(window);
    if (!x11) return;
    int event = 0, error = 0;
    if (XScreenSaverQueryExtension(x11.display, &event, &error)) {
        XScreenSaverSuspend(x11.display, False);
        XFlush(x11.display);
    }
}

bool ScreenSaverHeldOff() { return SDL_IsScreenSaverEnabled() == SDL_FALSE; }

}  // namespace pellamo::toolkit
