#include "toolkit/desktop/WindowNames.h"

#include <cstdlib>

namespace pellamo::toolkit {

void NameWindowForDesktop(const char* x11Class, const char* waylandAppId) {
    // SDL reads these once, when its video driver starts.
    ::setenv("SDL_VIDEO_X11_WMCLASS", x11Class, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", waylandAppId, 0);
}

}  // namespace pellamo::toolkit
