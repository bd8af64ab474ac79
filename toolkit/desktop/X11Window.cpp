/*
 * Gets the X11 handles of an SDL window from SDL itself.
 */
#include "toolkit/desktop/X11Window.h"

#include <SDL_syswm.h>

namespace pellamo::toolkit {

X11Window X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL fills info according to this version, so it is set before the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

}  // namespace pellamo::toolkit
