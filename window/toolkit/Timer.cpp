#include "Timer.h"

#include "Form.h"

#include <SDL.h>

namespace pellamo::toolkit {

Timer::~Timer()
{
    if (form_ != nullptr) {
        form_->Remove(*this);
    }
}

void Timer::SetEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    deadline_ = enabled ? SDL_GetTicks64() + static_cast<std::uint64_t>(Interval > 0 ? Interval : 0) : 0;
}

void Timer::Fire(std::uint64_t now)
{
    const auto interval = static_cast<std::uint64_t>(Interval);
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
