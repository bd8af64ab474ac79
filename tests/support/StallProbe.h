// Tells the machine's stalls from the game's: a thread of the highest
// real-time priority this process may take sleeps a millisecond at a time and
// keeps the worst lateness of its wake-ups. On a shared virtual machine the
// host now and then holds even such a thread for tens of milliseconds, and no
// buffer of a player's size rides that out.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace pellamo::testsupport {

class StallProbe {
public:
    StallProbe();
    ~StallProbe();
    StallProbe(const StallProbe&) = delete;
    StallProbe& operator=(const StallProbe&) = delete;

    // The worst lateness since the last call, which starts the next span.
    std::chrono::microseconds TakeWorstLateness();

private:
    void Run();

    std::atomic<bool> stop_{false};
    std::atomic<long long> worstMicroseconds_{0};
    std::thread thread_;
};

}  // namespace pellamo::testsupport
