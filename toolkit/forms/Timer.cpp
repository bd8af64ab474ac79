#include "toolkit/forms/Timer.h"

#include "toolkit/forms/TimerQueue.h"

namespace pellamo::toolkit {

Timer::~Timer() {
    if (queue_ != nullptr) {
        queue_->Remove(*this);
    }
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    deadline_ = enabled ? Clock::now() + std::chrono::milliseconds(Interval > 0 ? Interval : 0) : Clock::time_point{};
}

void Timer::Postpone(std::chrono::milliseconds extra) {
    if (enabled_) deadline_ += extra;
}

void Timer::Fire(Clock::time_point now) {
    const std::chrono::milliseconds interval(Interval);
    // Re-armed first, so the handler sees (and may cancel) the next deadline.
    deadline_ += interval;
    if (deadline_ <= now) {
        // We fell behind (a long sound, a busy machine): skip the missed ticks
        // instead of firing a burst of them.
        deadline_ = now + interval;
    }
    if (OnTimer) {
        OnTimer();
    }
}

}  // namespace pellamo::toolkit
