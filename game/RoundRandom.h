// The round's random directions: a generator reseeded at each round start
// from the time of day in milliseconds, drawn uniformly from 0 to 3. The host
// reads the clock and passes the time in, since the game reads no clock.
#pragma once

#include <cstdint>
#include <random>

namespace pellamo {

class RoundRandom {
public:
    static constexpr std::int64_t MillisecondsPerDay = 24LL * 60 * 60 * 1000;

    // Any time, even one before 1970, gives a seed within the day.
    void Reseed(std::int64_t millisecondsSinceEpoch) {
        const std::int64_t ofDay =
            (millisecondsSinceEpoch % MillisecondsPerDay + MillisecondsPerDay) % MillisecondsPerDay;
        engine_.seed(static_cast<std::uint32_t>(ofDay));
    }

    std::int16_t Direction() { return static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 3)(engine_)); }

private:
    std::mt19937 engine_;
};

}  // namespace pellamo
