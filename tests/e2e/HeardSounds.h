// What a player heard, read from a recording of the game's output: which pad
// sounded, in what order, and whether each sound arrived whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/GameLayout.h"

namespace pellamo::e2e {

using testsupport::Direction;

struct ExpectedSounds {
    // In the order they were played: the notes, then the answers.
    std::vector<Direction> pads;
    // How long each pad's file lasts.
    double toneSeconds = 0;
    // The pad whose file is broken, which sounds the fallback tone instead.
    std::optional<Direction> brokenPad;
};

// Checks the recording (one channel at the game's mixing rate) sound by sound,
// with a failure for each that is missing, broken, cut short or of the wrong
// pad: each pad's tone within 5 % of its pitch and within 1 ms of its length,
// the fallback tone within 5 % and 10 %.
void ExpectHeard(const std::vector<std::int16_t>& recording, const ExpectedSounds& expected);
// The same as text, one entry for each sound that was not right; empty when all were.
std::string HeardProblems(const std::vector<std::int16_t>& recording, const ExpectedSounds& expected);

}  // namespace pellamo::e2e
