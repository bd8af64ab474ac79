#include "toolkit/events/DisplayWait.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <vector>

#include <X11/Xlib.h>

#include "toolkit/desktop/X11Window.h"
#include "toolkit/input/GameControllers.h"

namespace pellamo::toolkit {
namespace {

using Clock = std::chrono::steady_clock;

// Pad nodes past this many (a pad read through hidraw brings one for each of
// its evdev nodes) make the loop read the pads every
// GameControllers::ReadIntervalMs. Two more are the news of devices coming.
constexpr std::size_t MaxWatchedPadNodes = 2 + 8;

// Without a connection of its own to watch (Wayland), SDL waits alone, and the
// other sources' sockets are looked at between its waits: often while one is
// busy, seldom while they only watch.
constexpr int ServedSliceMs = 50;
constexpr int WatchedSliceMs = 1000;

void AddSourceFds(std::span<LoopSource* const> sources, std::vector<pollfd>& fds,
                  std::optional<Clock::time_point>& due) {
    for (const LoopSource* source : sources) source->AddPollFds(fds, due);
}

// Each source sees the whole list and picks out its own entries.
void DispatchSources(std::span<LoopSource* const> sources, std::span<const pollfd> fds) {
    for (LoopSource* source : sources) source->Dispatch(fds);
}

// The sources' sockets that are ready now, without waiting.
void ServeWithoutWaiting(std::span<LoopSource* const> sources) {
    std::vector<pollfd> fds;
    std::optional<Clock::time_point> due;
    AddSourceFds(sources, fds, due);
    if (!fds.empty()) ::poll(fds.data(), static_cast<nfds_t>(fds.size()), 0);
    DispatchSources(sources, fds);
}

int WaitBesideSdl(SDL_Event& event, int timeoutMs, std::span<LoopSource* const> sources) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto busy = [&] {
        return std::any_of(sources.begin(), sources.end(), [](const LoopSource* s) { return s->Busy(); });
    };
    for (;;) {
        ServeWithoutWaiting(sources);
        if (SDL_PollEvent(&event) == 1) return 1;
        int slice = busy() ? ServedSliceMs : WatchedSliceMs;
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
                  std::span<LoopSource* const> sources, bool padInputCounts) {
    Display* display = X11WindowOf(window).display;
    if (display == nullptr) {
        return !sources.empty() ? WaitBesideSdl(event, timeoutMs, sources) : SDL_WaitEventTimeout(&event, timeoutMs);
    }
    std::optional<Clock::time_point> deadline;
    if (timeoutMs >= 0) {
        deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    // The X connection first, then as many pad nodes as there is room for,
    // then the other sources' sockets.
    std::vector<pollfd> watched;
    watched.reserve(1 + MaxWatchedPadNodes + 4);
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
        watched.assign(1 + MaxWatchedPadNodes, pollfd{-1, 0, 0});
        watched[0] = pollfd{ConnectionNumber(display), POLLIN, 0};
        int padNodes = 0;
        if (pads != nullptr) {
            bool readPeriodically = false;
            padNodes = pads->WatchNodes(std::span(watched).subspan(1), padInputCounts, readPeriodically);
            if (readPeriodically && (waitMs < 0 || GameControllers::ReadIntervalMs < waitMs)) {
                waitMs = GameControllers::ReadIntervalMs;
            }
        }
        watched.resize(static_cast<std::size_t>(1 + padNodes));
        if (!sources.empty()) {
            std::optional<Clock::time_point> due;
            AddSourceFds(sources, watched, due);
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
            pads->DrainNodes(std::span(watched).subspan(1, static_cast<std::size_t>(padNodes)));
        }
        // Their own deadlines come due only here, so they are called whatever woke the poll.
        DispatchSources(sources, watched);
    }
}

}  // namespace pellamo::toolkit
