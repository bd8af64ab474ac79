// Runs a timer's handler, as the event loop does when the timer's deadline
// passes; shared by the test hosts and the benchmarks.
#pragma once

#include "game/GameHost.h"
#include "game/GameState.h"
#include "game/Round.h"

namespace pellamo::testing {

inline void FireTimer(int timer, GameState& state, GameHost& host) {
    switch (timer) {
        case TimerNoteOn:
            Timer1Timer(state, host);
            break;
        case TimerNoteOff:
            Timer2Timer(state, host);
            break;
        case TimerRight:
            Timer3Timer(state, host);
            break;
        case TimerWrong:
            Timer4Timer(state, host);
            break;
        default:
            break;
    }
}

}  // namespace pellamo::testing
