#include "window/toolkit/events/DisplayWait.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <span>

#include <X11/Xlib.h>

#include "window/toolkit/desktop/X11Window.h"
#include "window/toolkit/input/GameControllers.h"

namespace pellamo::toolkit {
namespace {

using Clock = std::chrono::steady_clock;

// More pads than this at once are read every GameControllers::ReadIntervalMs.
constexpr std::size_t MaxWatchedPads = 8;

bool TakeQueuedEvent(SDL_Event& event) {
    SDL_PumpEvents();
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

// Reads the pads alone: the X connection wakes the wait for everything else.
bool TakePadEvent(SDL_Event& event) {
    SDL_GameControllerUpdate();
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

}  // namespace

int WaitOnDisplay(SDL_Event& event, int timeoutMs, SDL_Window* window, GameControllers* pads) {
    Display* display = X11WindowOf(window).display;
    if (display == nullptr) {
        return SDL_WaitEventTimeout(&event, timeoutMs);
    }
    std::optional<Clock::time_point> deadline;
    if (timeoutMs >= 0) {
        deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    // The X connection first, then as many pad nodes as there is room for.
    std::array<pollfd, 1 + MaxWatchedPads> watched{};
    bool connectionWoke = true;
    for (;;) {
        // Everything SDL has is looked at after the connection woke the wait;
        // after a pad woke it, or a quiet stretch, only the pads can have news.
        if (connectionWoke ? TakeQueuedEvent(event) : TakePadEvent(event)) {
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
            connectionWoke = true;
            continue;
        }
        watched[0] = pollfd{ConnectionNumber(display), POLLIN, 0};
        int padNodes = 0;
        if (pads != nullptr) {
            bool readPeriodically = false;
            padNodes = pads->WatchNodes(std::span(watched).subspan(1), readPeriodically);
            if (readPeriodically && (waitMs < 0 || GameControllers::ReadIntervalMs < waitMs)) {
                waitMs = GameControllers::ReadIntervalMs;
            }
        }
        // A signal (SIGTERM) ends the poll early; SDL_PumpEvents turns it into SDL_QUIT.
        const int ready = ::poll(watched.data(), static_cast<nfds_t>(1 + padNodes), waitMs);
        connectionWoke = ready < 0 || watched[0].revents != 0;
        if (ready > 0 && padNodes > 0) {
            pads->DrainNodes();
        }
    }
}

}  // namespace pellamo::toolkit
