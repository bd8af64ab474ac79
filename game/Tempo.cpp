#include "game/Tempo.h"

#include "game/DeferredError.h"
#include "game/ShortText.h"

namespace pellamo {

void ApplyTempo(const GameState& state, GameHost& host) {
    // A Speed read from a file may lie outside the table; the timers then
    // keep the intervals they have.
    if (state.Speed > SlowestSpeed) return;
    const TimerIntervals& row = TempoTable[state.Speed];
    for (int timer = TimerNoteOn; timer <= TimerWrong; ++timer) {
        host.SetTimerInterval(timer, row[timer - TimerNoteOn]);
    }
}

namespace {

void ChangeSpeed(GameState& state, GameHost& host, int labelNumber, std::string_view pressedGlyph, int step) {
    host.SetLabel(labelNumber, pressedGlyph);
    state.Speed = static_cast<std::uint8_t>(state.Speed + step);
    host.SetLabel(8, DecimalText(state.Speed).View());
    DeferredError saveFailure;
    saveFailure.Try([&] { host.SaveSpeed(state.Speed); });
    ApplyTempo(state, host);
    saveFailure.ReportTo(host);
}

}  // namespace

// The speed labels are visible only on the title screen, so the speed never
// changes while a timer runs.
void Label6MouseDown(GameState& state, GameHost& host) {
    if (state.Speed < SlowestSpeed) ChangeSpeed(state, host, 6, SlowerPressedGlyph, +1);
}

void Label6MouseUp(GameState&, GameHost& host) { host.SetLabel(6, SlowerGlyph); }

void Label7MouseDown(GameState& state, GameHost& host) {
    if (state.Speed > 0) ChangeSpeed(state, host, 7, FasterPressedGlyph, -1);
}

void Label7MouseUp(GameState&, GameHost& host) { host.SetLabel(7, FasterGlyph); }

}  // namespace pellamo
