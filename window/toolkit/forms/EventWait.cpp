// How the event loop sleeps until the next event or timer deadline: SDL's wait
// only counts whole milliseconds, so it covers all but the last stretch, which
// is slept to the nanosecond on the monotonic clock.
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <stdexcept>
#include <string>

#include "window/toolkit/Application.h"
#include "window/toolkit/Form.h"
#include "window/toolkit/GameControllers.h"
#include "window/toolkit/QuietWait.h"

namespace pellamo::toolkit {
namespace {

using Clock = std::chrono::steady_clock;

// Below this much time left, SDL's millisecond timeout could overshoot the
// deadline, so the rest is slept precisely instead.
constexpr auto PreciseStretch = std::chrono::microseconds(1500);

// steady_clock is CLOCK_MONOTONIC on Linux, so its time points can be handed
// to the kernel as an absolute deadline, which a signal cannot stretch.
void SleepUntil(Clock::time_point deadline) {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    timespec until{};
    until.tv_sec = static_cast<time_t>(sinceEpoch.count() / 1'000'000'000);
    until.tv_nsec = static_cast<long>(sinceEpoch.count() % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace

// SDL drops a pad's input while no window of the game's has the keyboard
// focus, unless told to keep it; reading the pads then is wasted work.
bool Application::PadsCanPlay() const {
    if (mainForm_ == nullptr || mainForm_->Controllers() == nullptr || mainForm_->Controllers()->Count() == 0) {
        return false;
    }
    return (SDL_GetWindowFlags(mainForm_->Window()) & SDL_WINDOW_INPUT_FOCUS) != 0 ||
           SDL_GetHintBoolean(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, SDL_FALSE);
}

// Returns true with an event, or false once the nearest timer is due (or SDL's
// wait ended early; the caller simply asks again). With no timer running it
// blocks in SDL without any periodic wake-up, so an idle window costs no CPU.
bool Application::WaitForEvent(SDL_Event& event) const {
    const auto deadline = NearestDeadline();
    SDL_Window* window = mainForm_ != nullptr ? mainForm_->Window() : nullptr;
    GameControllers* pads = PadsCanPlay() ? mainForm_->Controllers() : nullptr;
    if (!deadline) {
        if (WaitQuietly(event, -1, window, pads) != 1) {
            throw std::runtime_error(std::string("Waiting for events failed: ") + SDL_GetError());
        }
        return true;
    }
    const auto left = *deadline - Clock::now();
    if (left > PreciseStretch) {
        // One millisecond short of the deadline, since SDL may round its wait up.
        const auto wholeMs = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() - 1;
        const int wait = static_cast<int>(std::clamp<long long>(wholeMs, 1, INT_MAX));
        return WaitQuietly(event, wait, window, pads) == 1;
    }
    if (left > Clock::duration::zero()) {
        // Input that is already waiting is not held up by the last stretch.
        if (SDL_PollEvent(&event) == 1) {
            return true;
        }
        SleepUntil(*deadline);
    }
    // Anything that came in meanwhile is handled before the timer fires, so a
    // quit that arrived first still stops every timer.
    return SDL_PollEvent(&event) == 1;
}

}  // namespace pellamo::toolkit
