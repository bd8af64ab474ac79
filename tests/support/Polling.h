// Bounded waiting: every wait in these tests polls a condition until a deadline,
// because the machine is shared and a fixed sleep is either too short or wasteful.
#pragma once

#include <chrono>
#include <thread>

namespace pellamo::testsupport {

using Clock = std::chrono::steady_clock;

// Generous limits: they only decide when to give up, never what passes.
inline constexpr auto ShortWait = std::chrono::seconds(3);
inline constexpr auto LongWait = std::chrono::seconds(10);
inline constexpr auto PollInterval = std::chrono::milliseconds(4);

// Calls condition() until it returns true or the timeout has passed; true when it held.
template <typename Condition>
bool PollUntil(Condition condition, Clock::duration timeout, Clock::duration interval = PollInterval) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(interval);
    }
}

}  // namespace pellamo::testsupport
