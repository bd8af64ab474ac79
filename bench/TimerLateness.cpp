// How late the toolkit's timers fire: four one-shot timers chained with one
// speed's tempo intervals, exactly as a round chains the game's timers (each
// handler enables the next timer, then disables itself). Lateness is the
// handler's entry time minus (the time the timer was enabled + its interval),
// both read from the steady clock; a negative value is an early firing.
// The machine is shared, so each firing also notes how long this thread sat
// ready to run while others had the CPU in the meantime (schedstat): lateness
// minus that wait is the part the event loop itself is answerable for.
//   bench_timer_lateness --speed 0 --firings 200 [--samples FILE]
// FILE gets one line per firing: the lateness, the lateness less the wait, and
// the timer's interval.
#include <array>
#include <cstdio>
#include <exception>
#include <fstream>
#include <vector>

#include <SDL.h>

#include "bench/TimerBench.h"
#include "game/Tempo.h"
#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/Timer.h"

namespace pellamo::bench {
namespace {

// Nanoseconds this thread has waited on a run queue so far.
long long RunQueueWaitNs() {
    std::ifstream schedstat("/proc/thread-self/schedstat");
    long long onCpu = 0, waiting = 0;
    schedstat >> onCpu >> waiting;
    return waiting;
}

class TimerChain {
public:
    TimerChain(toolkit::Application& app, toolkit::Form& form, const TimerIntervals& intervals, long firings)
        : app_(app), firings_(firings) {
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            timers_[i].Interval = intervals[i];
            timers_[i].OnTimer = [this, i] { Fired(i); };
            form.Add(timers_[i]);
        }
        lateness_.reserve(static_cast<std::size_t>(firings));
        ownLateness_.reserve(static_cast<std::size_t>(firings));
    }

    void Start() { Enable(0); }
    const std::vector<double>& Lateness() const { return lateness_; }
    const std::vector<double>& OwnLateness() const { return ownLateness_; }
    const std::vector<int>& Intervals() const { return intervals_; }

private:
    void Enable(std::size_t i) {
        waitAtEnable_[i] = RunQueueWaitNs();
        enabledAt_[i] = Clock::now();
        timers_[i].SetEnabled(true);
    }

    void Fired(std::size_t i) {
        const Clock::time_point entry = Clock::now();
        const auto due = enabledAt_[i] + std::chrono::milliseconds(timers_[i].Interval);
        const double lateness = Milliseconds(entry - due);
        lateness_.push_back(lateness);
        ownLateness_.push_back(lateness - static_cast<double>(RunQueueWaitNs() - waitAtEnable_[i]) / 1e6);
        intervals_.push_back(timers_[i].Interval);
        if (static_cast<long>(lateness_.size()) >= firings_) {
            timers_[i].SetEnabled(false);
            app_.Terminate();
            return;
        }
        Enable((i + 1) % timers_.size());
        timers_[i].SetEnabled(false);
    }

    toolkit::Application& app_;
    long firings_;
    std::array<toolkit::Timer, 4> timers_;
    std::array<Clock::time_point, 4> enabledAt_{};
    std::array<long long, 4> waitAtEnable_{};
    std::vector<double> lateness_;
    std::vector<double> ownLateness_;
    std::vector<int> intervals_;
};

}  // namespace
}  // namespace pellamo::bench

int main(int argc, char** argv) {
    using namespace pellamo::bench;
    const auto options = ReadTimerBenchOptions(argc, argv, "firings", 200,
                                               "bench_timer_lateness --speed 0..9 --firings N [--samples FILE]");
    if (!options) return 2;
    try {
        pellamo::toolkit::Application app;
        // The game's window is shown while its timers run; so is this one,
        // since SDL waits for events differently without a window.
        pellamo::toolkit::Form form(app, 145, 145, "Timer lateness");
        TimerChain chain(app, form, pellamo::TempoTable[static_cast<std::size_t>(options->speed)], options->count);
        form.Show();
        chain.Start();
        app.Run(form);

        const std::vector<double>& lateness = chain.Lateness();
        const std::vector<double>& own = chain.OwnLateness();
        if (!options->samplesPath.empty()) {
            if (FILE* out = std::fopen(options->samplesPath.c_str(), "a")) {
                const std::vector<int>& intervals = chain.Intervals();
                for (std::size_t i = 0; i < lateness.size(); ++i)
                    std::fprintf(out, "%.4f %.4f %d\n", lateness[i], own[i], intervals[i]);
                std::fclose(out);
            }
        }
        long early = 0;
        for (const double ms : lateness) early += ms < 0 ? 1 : 0;
        std::printf("speed %ld\nfirings %zu\nearly_firings %ld\n", options->speed, lateness.size(), early);
        PrintMedianAndP99("lateness", lateness);
        std::printf("lateness_min_ms %.3f\nlateness_max_ms %.3f\n", Smallest(lateness), Largest(lateness));
        PrintMedianAndP99("own_lateness", own);
        return static_cast<long>(lateness.size()) == options->count ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_timer_lateness: %s\n", e.what());
        return 1;
    }
}
