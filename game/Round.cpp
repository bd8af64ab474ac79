/*
 * Runs a round as a state machine in which Phase decides which handlers act; the others return
 * untouched. StartRound starts playback, where Timer1Timer and Timer2Timer alternate until the
 * notes run out. Answer then lights a pad and hands over to Timer3Timer or Timer4Timer, which
 * return to the player's turn or to the title. A handler that starts another timer does so before
 * stopping its own.
 */
#include "game/Round.h"

#include "game/DeferredError.h"
#include "game/GameTitle.h"
#include "game/ShortText.h"

namespace pellamo {

namespace {

// The last note of a round sits at index Level + 1.
int NoteCount(const GameState& state) { return state.Level + 2; }

// Leaves Level alone, so callers set the next round's level first. Old notes stay in Sequence and
// are overwritten as the next round plays.
void ReturnToTitle(GameState& state, GameHost& host) {
    state.Phase = Idle;
    state.PlayPos = 0;
    state.InputPos = 0;
    host.ShowTitleScreen();
}

}  // namespace

void StartRound(GameState& state, GameHost& host) {
    if (state.Phase != Idle) return;
    host.SetCaption(GameTitle);
    state.Phase = Listen;
    host.SetLabel(2, DecimalText(state.Level).View());
    host.SetLabel(3, "LISTEN");
    host.ShowRoundScreen();
    // The whole sequence is new each round. Its notes are drawn one by one as
    // they are played, in the same order from the same seed, so that starting
    // a round costs the same at every level.
    host.ReseedRandom();
    host.EnableTimer(TimerNoteOn);
}

void Timer1Timer(GameState& state, GameHost& host) {
    if (state.Phase != Listen) return;
    // At level 0 the notes are at 0 and 1, and the expiry with PlayPos 2 opens the player's turn.
    // At MaxLevel the last index is 501, which just fits Sequence.
    if (state.PlayPos < NoteCount(state)) {
        const int direction = state.Sequence[state.PlayPos] = host.RandomDirection();
        host.LightPad(direction);
        host.PlayPadSound(direction);
        // The sound has ended by now, so the note-off interval is counted from its end.
        host.EnableTimer(TimerNoteOff);
        host.DisableTimer(TimerNoteOn);
    } else {
        host.DisableTimer(TimerNoteOn);
        state.Phase = Play;
        host.SetLabel(3, "PLAY");
    }
}

void Timer2Timer(GameState& state, GameHost& host) {
    if (state.Phase != Listen) return;
    host.RestAllPads();
    ++state.PlayPos;
    host.EnableTimer(TimerNoteOn);
    host.DisableTimer(TimerNoteOff);
}

void Answer(GameState& state, GameHost& host, int direction) {
    if (state.Phase != Play) return;
    if (direction < Up || direction > Left) return;
    host.LightPad(direction);
    host.PlayPadSound(direction);
    // Shuts out further answers until the timer has judged this one; InputPos moves only in
    // Timer3Timer.
    state.Phase = Judge;
    host.EnableTimer(state.Sequence[state.InputPos] == direction ? TimerRight : TimerWrong);
}

// Ask before calling Answer, which leaves Play and would make this return AnswerIgnored. At level
// 0, a right answer at InputPos 1 wins, since 1 + 1 equals the two notes.
int AnswerOutcome(const GameState& state, int direction) {
    if (state.Phase != Play || direction < Up || direction > Left) return AnswerIgnored;
    if (state.Sequence[state.InputPos] != direction) return AnswerLosesRound;
    return state.InputPos + 1 == NoteCount(state) ? AnswerWinsRound : AnswerRight;
}

void Timer3Timer(GameState& state, GameHost& host) {
    if (state.Phase != Judge) return;
    ++state.InputPos;
    host.RestAllPads();
    state.Phase = Play;
    DeferredError saveFailure;
    if (state.InputPos == NoteCount(state)) {
        // Caption and record use the level just won, so both come before the increment.
        host.SetCaption(LevelText(state.Level).Append(" 成功").View());
        if (state.Level > state.Best) {
            state.Best = state.Level;
            // Best is already raised, so a failed save still shows the new record and is not
            // retried at the same level.
            saveFailure.Try([&] { host.SaveBest(state.Best); });
            host.SetLabel(5, LevelText(state.Best).View());
        }
        if (state.Level < MaxLevel) ++state.Level;
        ReturnToTitle(state, host);
    }
    host.DisableTimer(TimerRight);
    saveFailure.ReportTo(host);
}

void Timer4Timer(GameState& state, GameHost& host) {
    if (state.Phase != Judge) return;
    host.SetCaption(LevelText(state.Level).Append(" 失敗").View());
    host.RestAllPads();
    // The caption above needed the lost level; the next round starts again with two notes.
    state.Level = 0;
    ReturnToTitle(state, host);
    host.DisableTimer(TimerWrong);
}

}  // namespace pellamo
