#include <random>

#include <gtest/gtest.h>

#include "game/Round.h"
#include "game/Tempo.h"
#include "game/tests/FakeHost.h"

namespace pellamo {
namespace {

using testing::FakeHost;

// Checked after every event: the timers form one chain, and every index
// the handlers will use stays inside the sequence.
void ExpectInvariants(const GameState& s, const FakeHost& host, long event) {
    ASSERT_LE(host.EnabledCount(), 1) << "event " << event;
    ASSERT_GE(s.Level, 0) << "event " << event;
    ASSERT_LE(s.Level, MaxLevel) << "event " << event;
    ASSERT_GE(s.Phase, Idle);
    ASSERT_LE(s.Phase, Judge);
    ASSERT_GE(s.PlayPos, 0);
    ASSERT_LE(s.PlayPos, s.Level + 2) << "event " << event;
    ASSERT_GE(s.InputPos, 0);
    ASSERT_LE(s.InputPos, s.Level + 1) << "event " << event;
    if (s.Phase == Idle) {
        ASSERT_EQ(host.EnabledCount(), 0);
        ASSERT_EQ(s.PlayPos, 0);
        ASSERT_EQ(s.InputPos, 0);
    }
    if (s.Phase == Play) {
        ASSERT_EQ(host.EnabledCount(), 0);
    } else if (s.Phase != Idle) {
        ASSERT_EQ(host.EnabledCount(), 1);
    }
    for (int i = 0; i < s.Level + 2; ++i) {
        ASSERT_GE(s.Sequence[i], Up);
        ASSERT_LE(s.Sequence[i], Left);
    }
}

// A player who presses anything at any moment but mostly answers right.
TEST(SoakTest, RandomEventsKeepTheStateConsistent) {
    std::mt19937 rng(20261216);
    GameState state;
    state.Speed = 3;
    FakeHost host;
    std::uniform_int_distribution<int> pick(0, 999);
    std::uniform_int_distribution<int> direction(0, 3);
    std::uniform_int_distribution<int> level(0, MaxLevel);
    long rounds = 0;
    int highest = 0;
    for (long event = 0; rounds < 5000 && event < 20'000'000; ++event) {
        host.calls.clear();
        if (host.scriptedDirections.empty()) {
            host.scriptedDirections.push_back(static_cast<std::int16_t>(direction(rng)));
        }
        const int roll = pick(rng);
        const std::int16_t phaseBefore = state.Phase;
        if (roll < 400) {
            host.FireTimer(state);
        } else if (roll < 450) {
            StartRound(state, host);
        } else if (roll < 900) {
            // Right answer unless it lands in a phase that ignores it.
            const int d = state.Phase == Play ? state.Sequence[state.InputPos] : direction(rng);
            Answer(state, host, d);
        } else if (roll < 902) {
            Answer(state, host, direction(rng));
        } else if (roll < 950) {
            if (state.Phase == Idle) {
                Label6MouseDown(state, host);
                Label6MouseUp(state, host);
            }
        } else if (roll < 952) {
            // Climbing to the top by right answers alone would take millions of
            // events; jump there now and then, as a long-playing player would.
            if (state.Phase == Idle) state.Level = static_cast<std::int16_t>(level(rng));
        } else if (state.Phase == Idle) {
            Label7MouseDown(state, host);
            Label7MouseUp(state, host);
        }
        if (phaseBefore != Idle && state.Phase == Idle) ++rounds;
        if (state.Level > highest) highest = state.Level;
        ExpectInvariants(state, host, event);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_LE(state.Speed, SlowestSpeed);
    }
    EXPECT_EQ(rounds, 5000);
    // The soak is only worth its time if it reached the long rounds.
    EXPECT_GT(highest, 400);
}

}  // namespace
}  // namespace pellamo
