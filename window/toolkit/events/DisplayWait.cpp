#include "window/toolkit/events/DisplayWait.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <vector>

#include <X11/Xlib.h>

#include "window/toolkit/access/AccessibilityService.h"
#include "window/toolkit/desktop/X11Window.h"
#include "window/toolkit/input/GameControllers.h"

namespace pellamo::toolkit {
namespace {

using Clock = std::chrono::steady_clock;

// More pads than this at once are read every GameControllers::ReadIntervalMs.
constexpr std::size_t MaxWatchedPads = 8;

// Without a connection of its own to watch (Wayland), SDL waits alone, and the
// screen readers' connections are looked at between its waits: often while
// one is served, seldom while only the switch is watched.
constexpr int ServedSliceMs = 50;
constexpr int WatchedSliceMs = 1000;

// The screen readers' sockets that are ready now, without waiting.
void ServeWithoutWaiting(access::AccessibilityService& access) {
    std::vector<pollfd> fds;
    std::optional<Clock::time_point> due;
    access.AddPollFds(fds, due);
    if (!fds.empty()) ::poll(fds.data(), static_cast<nfds_t>(fds.size()), 0);
    access.Dispatch(fds);
}

int WaitBesideSdl(SDL_Event& event, int timeoutMs, access::AccessibilityService& access) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ServeWithoutWaiting(access);
        if (SDL_PollEvent(&event) == 1) return 1;
        int slice = access.Connecting() ? ServedSliceMs : WatchedSliceMs;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return 0;
            slice = static_cast<int>(std::min<long long>(left, slice));
        }
        if (SDL_WaitEventTimeout(&event, slice) == 1) return 1;
    }
}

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

int WaitOnDisplay(SDL_Event& event, int timeoutMs, SDL_Window* window, GameControllers* pads,
                  access::AccessibilityService* access) {
    Display* display = X11WindowOf(window).display;
    if (display == nullptr) {
        return access != nullptr ? WaitBesideSdl(event, timeoutMs, *access) : SDL_WaitEventTimeout(&event, timeoutMs);
    }
    std::optional<Clock::time_point> deadline;
    if (timeoutMs >= 0) {
        deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    // The X connection first, then as many pad nodes as there is room for,
    // then the screen readers' sockets.
    std::vector<pollfd> watched;
    watched.reserve(1 + MaxWatchedPads + 4);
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
        watched.assign(1 + MaxWatchedPads, pollfd{-1, 0, 0});
        watched[0] = pollfd{ConnectionNumber(display), POLLIN, 0};
        int padNodes = 0;
        if (pads != nullptr) {
            bool readPeriodically = false;
            padNodes = pads->WatchNodes(std::span(watched).subspan(1), readPeriodically);
            if (readPeriodically && (waitMs < 0 || GameControllers::ReadIntervalMs < waitMs)) {
                waitMs = GameControllers::ReadIntervalMs;
            }
        }
        watched.resize(static_cast<std::size_t>(1 + padNodes));
        if (access != nullptr) {
            std::optional<Clock::time_point> due;
            access->AddPollFds(watched, due);
            if (due) {
                const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
                const int dueMs = static_cast<int>(std::clamp<long long>(untilDue, 0, 60'000));
                if (waitMs < 0 || dueMs < waitMs) waitMs = dueMs;
            }
        }
        // A signal (SIGTERM) ends the poll early; SDL_PumpEvents turns it into SDL_QUIT.
        const int ready = ::poll(watched.data(), static_cast<nfds_t>(watched.size()), waitMs);
        connectionWoke = ready < 0 || watched[0].revents != 0;
        if (ready > 0 && padNodes > 0) {
            pads->DrainNodes();
        }
        // Its own deadlines come due only here, so it is called whatever woke the poll.
        if (access != nullptr) access->Dispatch(watched);
    }
}

}  // namespace pellamo::toolkit
