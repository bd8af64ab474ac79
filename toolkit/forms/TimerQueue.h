// Where scheduling lives: the timers of one form, and which is due next. The
// event loop sleeps until NearestDeadline, then fires what is due.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pellamo::toolkit {

class Timer;

class TimerQueue {
public:
    using Clock = std::chrono::steady_clock;

    TimerQueue() = default;
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;
    // Timers still here are let go; they may outlive the queue.
    ~TimerQueue();

    // A timer belongs to one queue: adding it to a second throws
    // std::logic_error; adding it again here does nothing.
    void Add(Timer& timer);
    void Remove(Timer& timer);

    // The earliest deadline of an enabled timer, if any.
    std::optional<Clock::time_point> NearestDeadline() const;
    // Fires the timers due at `now`, earliest deadline first, each at most
    // once, through fire (which calls Timer::Fire, perhaps guarded), as long
    // as keepGoing() holds. A handler may enable, disable or re-time any
    // timer, so the search starts over after each.
    void FireDue(Clock::time_point now, const std::function<bool()>& keepGoing,
                 const std::function<void(Timer&)>& fire);

private:
    std::vector<Timer*> timers_;
    std::uint64_t pass_ = 0;
};

}  // namespace pellamo::toolkit
