/*
 * Pumps SDL's events and peeks for a quit, but only once the event subsystem is running.
 */
#include "toolkit/events/QuitRequest.h"

#include <SDL.h>

namespace pellamo::toolkit {

bool QuitRequested() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

}  // namespace pellamo::toolkit
