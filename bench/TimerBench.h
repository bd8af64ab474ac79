// What the two timer benches share: the clock both measure with, their
// command line (a speed, a count and an optional samples file) and how they
// print a spread of lateness.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/Args.h"
#include "bench/Stats.h"
#include "game/Tempo.h"

namespace pellamo::bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct TimerBenchOptions {
    long speed = 0;
    long count = 0;  // firings or rounds, as the program counts its work
    std::string samplesPath;
};

// The options, or nothing (after printing `usage`) when the speed is not one
// of the game's or the count is not positive.
inline std::optional<TimerBenchOptions> ReadTimerBenchOptions(int argc, char** argv, const char* countName,
                                                              long countFallback, const char* usage) {
    TimerBenchOptions options;
    options.speed = NumberOption(argc, argv, "speed", 0);
    options.count = NumberOption(argc, argv, countName, countFallback);
    options.samplesPath = Option(argc, argv, "samples");
    if (options.speed < 0 || options.speed > SlowestSpeed || options.count < 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return std::nullopt;
    }
    return options;
}

// "NAME_median_ms" and "NAME_p99_ms" lines, the figures bench/run.sh reads.
inline void PrintMedianAndP99(const std::string& name, const std::vector<double>& values) {
    std::printf("%s_median_ms %.3f\n%s_p99_ms %.3f\n", name.c_str(), Median(values), name.c_str(),
                Percentile(values, 99));
}

}  // namespace pellamo::bench
