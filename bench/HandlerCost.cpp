// Instructions per event handler at level 0 and at level 500, taken by
// callgrind: each handler call sits between a zeroing and a labelled dump of
// the counters, so each dump holds exactly one call. bench/run.sh runs this
// under `valgrind --tool=callgrind` and reads the dumps; run natively it only
// plays the same rounds, which the smoke test uses to prove it still works.
#include <cstdio>

#include <valgrind/callgrind.h>

#include "game/testing/NullHost.h"

namespace pellamo::bench {
namespace {

using testing::FireRunningTimer;
using testing::NullHost;
using testing::PlayRound;

// The label names the level and the handler, e.g. "L500 Timer1Timer last".
template <typename Handler>
void Measure(int level, const char* what, Handler handler) {
    char label[64];
    std::snprintf(label, sizeof label, "L%d %s", level, what);
    CALLGRIND_ZERO_STATS;
    handler();
    CALLGRIND_DUMP_STATS_AT(label);
}

void FireUntilNote(GameState& state, NullHost& host, int playPos) {
    while (state.Phase == Listen && !(state.PlayPos == playPos && host.RunningTimer() == TimerNoteOn)) {
        FireRunningTimer(state, host);
    }
}

void AnswerRightUntil(GameState& state, NullHost& host, int inputPos) {
    while (state.Phase == Play && state.InputPos < inputPos) {
        Answer(state, host, state.Sequence[state.InputPos]);
        FireRunningTimer(state, host);
    }
}

// Measures every kind of handler call once, early in the round and at its end.
void MeasureWonRound(int level) {
    GameState state;
    NullHost host;
    state.Level = static_cast<std::int16_t>(level);
    state.Best = MaxLevel;  // a new best would add a save to the last Timer3 only at some levels
    const int last = level + 1;

    Measure(level, "StartRound", [&] { StartRound(state, host); });
    Measure(level, "Timer1Timer first", [&] { Timer1Timer(state, host); });
    Measure(level, "Timer2Timer first", [&] { Timer2Timer(state, host); });
    FireUntilNote(state, host, last);
    Measure(level, "Timer1Timer last", [&] { Timer1Timer(state, host); });
    Measure(level, "Timer2Timer last", [&] { Timer2Timer(state, host); });
    Measure(level, "Timer1Timer to PLAY", [&] { Timer1Timer(state, host); });

    Measure(level, "Answer first", [&] { Answer(state, host, state.Sequence[0]); });
    Measure(level, "Timer3Timer first", [&] { Timer3Timer(state, host); });
    AnswerRightUntil(state, host, last);
    Measure(level, "Answer last", [&] { Answer(state, host, state.Sequence[last]); });
    Measure(level, "Timer3Timer last", [&] { Timer3Timer(state, host); });
}

void MeasureLostRound(int level) {
    GameState state;
    NullHost host;
    state.Level = static_cast<std::int16_t>(level);
    const int last = level + 1;
    StartRound(state, host);
    while (state.Phase == Listen) FireRunningTimer(state, host);
    AnswerRightUntil(state, host, last);
    const int wrong = (state.Sequence[last] + 1) % DirectionCount;
    Measure(level, "Answer wrong", [&] { Answer(state, host, wrong); });
    Measure(level, "Timer4Timer", [&] { Timer4Timer(state, host); });
}

// The whole round's handlers divided by their number: the cost a player's
// events see on average, StartRound's drawing of the notes included.
void MeasureWholeRound(int level) {
    GameState state;
    NullHost host;
    state.Level = static_cast<std::int16_t>(level);
    long events = 0;
    Measure(level, "whole round", [&] { events = PlayRound(state, host, false); });
    std::printf("events L%d %ld\n", level, events);
}

}  // namespace
}  // namespace pellamo::bench

int main() {
    for (const int level : {0, static_cast<int>(pellamo::MaxLevel)}) {
        pellamo::bench::MeasureWonRound(level);
        pellamo::bench::MeasureLostRound(level);
        pellamo::bench::MeasureWholeRound(level);
    }
    std::printf("handler_cost done\n");
    return 0;
}
