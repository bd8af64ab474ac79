// The round's random directions: reseeded from the time of day in
// milliseconds at each round start, drawn uniformly from 0 to 3.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace pellamo {

class TimeOfDayRandom {
public:
    void Reseed() {
        using namespace std::chrono;
        const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
        const auto millisecondOfDay = sinceEpoch.count() % (24LL * 60 * 60 * 1000);
        engine_.seed(static_cast<std::uint32_t>(millisecondOfDay));
    }

    std::int16_t Direction() {
        return static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 3)(engine_));
    }

private:
    std::mt19937 engine_;
};

}  // namespace pellamo
