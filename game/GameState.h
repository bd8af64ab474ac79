// The state of one game: what the window object holds between events.
#pragma once

#include <cstdint>

namespace pellamo {

// Highest level a player can reach; a round at level L plays L + 2 notes.
constexpr std::int16_t MaxLevel = 500;
constexpr int SequenceCapacity = MaxLevel + 2;

// Direction codes, each tied to a pad, its two pictures, its sound and its arrow key.
constexpr std::int16_t Up = 0;
constexpr std::int16_t Right = 1;
constexpr std::int16_t Down = 2;
constexpr std::int16_t Left = 3;
constexpr int DirectionCount = 4;

// Phase codes: which events a round listens to right now.
constexpr std::int16_t Idle = 0;    // title screen: start request, speed buttons
constexpr std::int16_t Listen = 1;  // playback: Timer1 and Timer2 only
constexpr std::int16_t Play = 2;    // the player answers
constexpr std::int16_t Judge = 3;   // an answer is lit: Timer3 and Timer4 only

struct GameState {
    std::uint8_t Speed = 0;
    std::int16_t Level = 0;
    std::int16_t PlayPos = 0;
    std::int16_t InputPos = 0;
    std::int16_t Phase = Idle;
    std::int16_t Best = 0;
    std::int16_t Sequence[SequenceCapacity] = {};
};

}  // namespace pellamo
