// A host that does nothing, so that instruction and allocation counts taken
// around a handler belong to the game alone. It only remembers which timers
// the game left running, which the driver needs to fire the right one next,
// and how many bytes of text it was handed, so a caller can tell the texts
// were really made.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/GameHost.h"
#include "game/GameState.h"
#include "game/Round.h"
#include "game/testing/FireTimer.h"

namespace pellamo::testing {

class NullHost final : public GameHost {
public:
    void LightPad(int) override {}
    void RestAllPads() override {}
    void ShowRoundScreen() override {}
    void ShowTitleScreen() override {}
    void SetCaption(std::string_view text) override { textBytes_ += static_cast<long>(text.size()); }
    void SetLabel(int, std::string_view text) override { textBytes_ += static_cast<long>(text.size()); }
    void EnableTimer(int timer) override { enabled_[timer & 7] = true; }
    void DisableTimer(int timer) override { enabled_[timer & 7] = false; }
    void SetTimerInterval(int, int) override {}
    void PlayPadSound(int) override {}
    void SaveBest(std::int16_t) override {}
    void SaveSpeed(std::uint8_t) override {}
    void ReportError(std::string_view) override {}
    void ReseedRandom() override {}
    // A fixed walk round the pads: the game's cost must not depend on the notes.
    std::int16_t RandomDirection() override {
        next_ = static_cast<std::int16_t>((next_ + 1) % DirectionCount);
        return next_;
    }

    // The lowest-numbered running timer, or 0; the game never runs two at once.
    int RunningTimer() const {
        for (int timer = TimerNoteOn; timer <= TimerWrong; ++timer) {
            if (enabled_[timer]) return timer;
        }
        return 0;
    }
    long TextBytes() const { return textBytes_; }

private:
    bool enabled_[8] = {};
    long textBytes_ = 0;
    std::int16_t next_ = 0;
};

// Calls the handler of the running timer, as the event loop would when its
// deadline passes. Returns the timer's number, or 0 when none runs.
inline int FireRunningTimer(GameState& state, NullHost& host) {
    const int timer = host.RunningTimer();
    FireTimer(timer, state, host);
    return timer;
}

// Plays one whole round at the state's level through the handlers: playback,
// then every answer right, or the last one wrong when `missLast` is set.
// Returns the number of handler calls it made.
inline long PlayRound(GameState& state, NullHost& host, bool missLast) {
    long events = 1;
    StartRound(state, host);
    while (state.Phase == Listen && FireRunningTimer(state, host) != 0) ++events;
    const int notes = state.Level + 2;
    for (int i = 0; i < notes && state.Phase == Play; ++i) {
        const int right = state.Sequence[i];
        const bool miss = missLast && i == notes - 1;
        Answer(state, host, miss ? (right + 1) % DirectionCount : right);
        FireRunningTimer(state, host);
        events += 2;
    }
    return events;
}

}  // namespace pellamo::testing
