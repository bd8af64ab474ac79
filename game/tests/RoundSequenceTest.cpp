// Every round draws a sequence of its own. With the game's generator reseeded
// from the time of day at each round start, as the window does, a sequence
// that merely repeats the last round's (and adds a note) would show here:
// the recording host's fixed walk round the pads cannot tell the difference.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/Round.h"
#include "game/RoundRandom.h"
#include "game/tests/FakeHost.h"

namespace pellamo {
namespace {

using Notes = std::vector<std::int16_t>;

// The clock moves on between rounds as it does for a player; the test sets it.
class TimeOfDayHost : public testing::FakeHost {
public:
    std::int64_t now = 0;
    void ReseedRandom() override {
        FakeHost::ReseedRandom();
        random_.Reseed(now);
    }
    std::int16_t RandomDirection() override { return random_.Direction(); }

private:
    RoundRandom random_;
};

// Plays a round at the state's level: playback, then every answer right, or
// the first one wrong. Returns the notes it played.
Notes PlayRound(GameState& state, TimeOfDayHost& host, bool lose) {
    StartRound(state, host);
    host.RunPlayback(state);
    const Notes notes(state.Sequence, state.Sequence + state.Level + 2);
    for (std::size_t i = 0; i < notes.size() && state.Phase == Play; ++i) {
        Answer(state, host, lose ? (notes[i] + 1) % DirectionCount : notes[i]);
        host.FireTimer(state);
    }
    return notes;
}

bool StartsLike(const Notes& longer, const Notes& shorter) {
    return shorter.size() <= longer.size() && std::equal(shorter.begin(), shorter.end(), longer.begin());
}

// Rounds a few seconds apart: climbing, losing, and climbing again, so that
// rounds follow at the next level and at the same one. Two independent
// sequences agree on their notes by chance only now and then (1 in 16 for
// two notes), never round after round.
TEST(RoundSequence, EachRoundDrawsItsOwnNotes) {
    GameState state;
    TimeOfDayHost host;
    host.now = 1'700'000'000'000;  // some afternoon in 2023
    Notes previous;
    int rounds = 0;
    int repeats = 0;
    for (int round = 0; round < 30; ++round) {
        host.now += 4'000 + 250 * round;
        const bool lose = round % 10 == 9;
        const Notes notes = PlayRound(state, host, lose);
        ASSERT_EQ(state.Phase, Idle) << "round " << round;
        if (!previous.empty()) {
            ++rounds;
            if (StartsLike(notes, previous) || StartsLike(previous, notes)) ++repeats;
        }
        previous = notes;
    }
    EXPECT_LE(repeats, 3) << "of " << rounds << " rounds, these began as the round before";
}

// Whatever the clock says, even before 1970 or at the end of its range, the
// generator gives directions.
TEST(RoundSequence, AnyClockReadingGivesDirections) {
    for (const std::int64_t now : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1}, std::int64_t{0},
                                   RoundRandom::MillisecondsPerDay - 1, std::numeric_limits<std::int64_t>::max()}) {
        RoundRandom random;
        random.Reseed(now);
        for (int note = 0; note < 100; ++note) {
            const std::int16_t d = random.Direction();
            ASSERT_GE(d, Up) << now;
            ASSERT_LE(d, Left) << now;
        }
    }
}

}  // namespace
}  // namespace pellamo
