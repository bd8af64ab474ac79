/*
 * Reads the window id from the member of SDL's event union that the type makes valid; key releases
 * and mouse motion give 0.
 */
#include "toolkit/events/EventWindow.h"

namespace pellamo::toolkit {

std::uint32_t WindowIdOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_KEYDOWN:
            return event.key.windowID;
        default:
            return 0;
    }
}

}  // namespace pellamo::toolkit
