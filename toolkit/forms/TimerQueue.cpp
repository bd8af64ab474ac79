/*
 * Keeps plain pointers to the timers and finds the next one due by searching the whole list. The
 * list and each timer's queue_ change together, so either side may be destroyed first: a timer
 * removes itself, and the queue clears queue_ in the timers it leaves behind.
 */
#include "toolkit/forms/TimerQueue.h"

#include <stdexcept>

#include "toolkit/forms/Timer.h"

namespace pellamo::toolkit {

TimerQueue::~TimerQueue() {
    for (Timer* timer : timers_) timer->queue_ = nullptr;
}

void TimerQueue::Add(Timer& timer) {
    if (timer.queue_ == this) return;
    if (timer.queue_ != nullptr) throw std::logic_error("a timer is already on another form");
    timers_.push_back(&timer);
    timer.queue_ = this;
}

void TimerQueue::Remove(Timer& timer) {
    if (timer.queue_ != this) return;
    std::erase(timers_, &timer);
    timer.queue_ = nullptr;
}

std::optional<TimerQueue::Clock::time_point> TimerQueue::NearestDeadline() const {
    std::optional<Clock::time_point> nearest;
    for (const Timer* timer : timers_) {
        if (timer->Armed() && (!nearest || timer->deadline_ < *nearest)) nearest = timer->deadline_;
    }
    return nearest;
}

void TimerQueue::FireDue(Clock::time_point now, const std::function<bool()>& keepGoing,
                         const std::function<void(Timer&)>& fire) {
    // The first pass is 1, so a new timer, with lastPass_ 0, counts as not yet fired.
    ++pass_;
    while (keepGoing()) {
        Timer* next = nullptr;
        for (Timer* timer : timers_) {
            // The strict comparison lets timers with equal deadlines fire in the order they were
            // added.
            if (timer->Armed() && timer->lastPass_ != pass_ && timer->deadline_ <= now &&
                (next == nullptr || timer->deadline_ < next->deadline_)) {
                next = timer;
            }
        }
        if (next == nullptr) return;
        // Marked before the handler runs, so a timer whose new deadline is again no later than now
        // waits for the next pass.
        next->lastPass_ = pass_;
        fire(*next);
    }
}

}  // namespace pellamo::toolkit
