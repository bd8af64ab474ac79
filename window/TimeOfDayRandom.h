// The round's random directions, reseeded from the wall clock: the game's
// own generator, given the time of day at each round start.
#pragma once

#include <chrono>
#include <cstdint>

#include "game/RoundRandom.h"

namespace pellamo {

class TimeOfDayRandom {
public:
    void Reseed() {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        random_.Reseed(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
    }

    std::int16_t Direction() { return random_.Direction(); }

private:
    RoundRandom random_;
};

}  // namespace pellamo
