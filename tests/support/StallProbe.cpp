#include "tests/support/StallProbe.h"

#include <pthread.h>
#include <sched.h>

namespace pellamo::testsupport {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

StallProbe::StallProbe() : thread_([this] { Run(); }) {}

StallProbe::~StallProbe() {
    stop_ = true;
    thread_.join();
}

std::chrono::microseconds StallProbe::TakeWorstLateness() {
    return std::chrono::microseconds(worstMicroseconds_.exchange(0));
}

void StallProbe::Run() {
    // Above the sound servers the tests start (round-robin 20), so that only
    // the machine itself can hold it; without the right, it measures as it is.
    sched_param priority{};
    priority.sched_priority = 30;
    ::pthread_setschedparam(::pthread_self(), SCHED_RR, &priority);
    while (!stop_) {
        const Clock::time_point wakeUp = Clock::now() + 1ms;
        std::this_thread::sleep_until(wakeUp);
        const long long late = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - wakeUp).count();
        long long worst = worstMicroseconds_.load();
        while (late > worst && !worstMicroseconds_.compare_exchange_weak(worst, late)) {
        }
    }
}

}  // namespace pellamo::testsupport
