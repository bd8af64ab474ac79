// A repeating deadline kept by the application's event loop. The loop calls
// OnTimer each time the deadline passes while the timer is enabled; a handler
// that disables its own timer makes it a one-shot.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace pellamo::toolkit {

class TimerQueue;

class Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    int Interval = 1000;  // ms; a timer with an interval of 0 or less never fires
    std::function<void()> OnTimer;

    bool Enabled() const { return enabled_; }
    // Enabling a disabled timer starts a fresh interval from now; enabling an
    // enabled one leaves its deadline alone; disabling cancels it.
    void SetEnabled(bool enabled);
    // Moves an enabled timer's next deadline `extra` later, once; the
    // interval stays as it is. Does nothing to a disabled timer.
    void Postpone(std::chrono::milliseconds extra);

    using Clock = std::chrono::steady_clock;
    // Re-arms, then calls OnTimer; for the loop, when the queue says it is due.
    // `now` is the time of the call: an earlier handler may have taken long.
    void Fire(Clock::time_point now);

private:
    friend class TimerQueue;

    bool Armed() const { return enabled_ && Interval > 0; }

    TimerQueue* queue_ = nullptr;
    bool enabled_ = false;
    // Kept to the nanosecond: whole-millisecond deadlines let a timer fire up
    // to a millisecond early or late depending on where in a tick it started.
    Clock::time_point deadline_{};
    std::uint64_t lastPass_ = 0;  // the loop fires each timer at most once per pass
};

}  // namespace pellamo::toolkit
