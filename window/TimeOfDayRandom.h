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
        using namespace std::chrono;
        random_.Reseed(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    }

    std::int16_t Direction() { return random_.Direction(); }

private:
    RoundRandom random_;
};

}  // namespace pellamo
