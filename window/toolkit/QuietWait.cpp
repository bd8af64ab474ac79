#include "window/toolkit/QuietWait.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace pellamo::toolkit {
namespace {

using Clock = std::chrono::steady_clock;

Display* X11DisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

bool TakeQueuedEvent(SDL_Event& event) {
    SDL_PumpEvents();
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

}  // namespace

int WaitQuietly(SDL_Event& event, int timeoutMs, SDL_Window* window) {
    Display* display = X11DisplayOf(window);
    if (display == nullptr) {
        return SDL_WaitEventTimeout(&event, timeoutMs);
    }
    std::optional<Clock::time_point> deadline;
    if (timeoutMs >= 0) {
        deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    for (;;) {
        if (TakeQueuedEvent(event)) {
            return 1;
        }
        int waitMs = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            if (left <= 0) {
                return 0;
            }
            waitMs = static_cast<int>(std::min<long long>(left, 60'000));
        }
        // Requests still buffered may be what the server has to answer first;
        // events Xlib read meanwhile would never wake poll.
        if (XPending(display) > 0) {
            continue;
        }
        // A signal (SIGTERM) ends the poll early; SDL_PumpEvents turns it into SDL_QUIT.
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, waitMs);
    }
}

}  // namespace pellamo::toolkit
