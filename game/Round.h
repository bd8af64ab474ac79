// The round state machine: the start request, the player's answers and the
// four timers' expiries. Each call is one event handler; none allocates.
#pragma once

#include "game/GameHost.h"
#include "game/GameState.h"

namespace pellamo {

void StartRound(GameState& state, GameHost& host);
void Answer(GameState& state, GameHost& host, int direction);
void Timer1Timer(GameState& state, GameHost& host);  // note on
void Timer2Timer(GameState& state, GameHost& host);  // note off
void Timer3Timer(GameState& state, GameHost& host);  // right answer
void Timer4Timer(GameState& state, GameHost& host);  // wrong answer

}  // namespace pellamo
