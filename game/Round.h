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

// What an answer in `direction` would lead to if given now, without giving
// it: nothing (not the player's turn), a right answer, the round won, or the
// round lost. A window tells a listening player the result the moment it is
// decided, before the judging timer shows it.
constexpr int AnswerIgnored = 0, AnswerRight = 1, AnswerWinsRound = 2, AnswerLosesRound = 3;
int AnswerOutcome(const GameState& state, int direction);

}  // namespace pellamo
