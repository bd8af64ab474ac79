// A host that records every request the game makes, in order, as short
// lines ("Light 2", "Label 3 PLAY", "Enable 1"), and keeps the timers'
// state so a test can fire whichever timer the game left running.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "game/GameState.h"
#include "game/Round.h"
#include "game/Tempo.h"
#include "game/testing/FireTimer.h"

namespace pellamo::testing {

class FakeHost : public GameHost {
public:
    std::vector<std::string> calls;
    std::array<bool, 5> enabled{};  // index 1..4
    // Index 1..4, starting from the window's design values.
    std::array<int, 5> interval{0, DesignIntervals[0], DesignIntervals[1], DesignIntervals[2], DesignIntervals[3]};
    std::deque<std::int16_t> scriptedDirections;  // drawn first; then 0,1,2,3,0,...
    int nextDefaultDirection = 0;
    bool failSaves = false;
    std::string caption = "Pellamo";
    std::array<std::string, 9> labels{};
    int soundsPlayed = 0;

    void LightPad(int d) override { Record("Light " + std::to_string(d)); }
    void RestAllPads() override { Record("Rest"); }
    void ShowRoundScreen() override { Record("RoundScreen"); }
    void ShowTitleScreen() override { Record("TitleScreen"); }
    void SetCaption(std::string_view text) override {
        caption = text;
        Record("Caption " + caption);
    }
    void SetLabel(int n, std::string_view text) override {
        labels.at(n) = text;
        Record("Label " + std::to_string(n) + " " + std::string(text));
    }
    void EnableTimer(int t) override {
        enabled.at(t) = true;
        Record("Enable " + std::to_string(t));
    }
    void DisableTimer(int t) override {
        enabled.at(t) = false;
        Record("Disable " + std::to_string(t));
    }
    void SetTimerInterval(int t, int ms) override {
        interval.at(t) = ms;
        Record("Interval " + std::to_string(t) + " " + std::to_string(ms));
    }
    void PlayPadSound(int d) override {
        ++soundsPlayed;
        Record("Sound " + std::to_string(d));
    }
    void SaveBest(std::int16_t best) override {
        Record("SaveBest " + std::to_string(best));
        if (failSaves) throw std::runtime_error("cannot write rec.bin");
    }
    void SaveSpeed(std::uint8_t speed) override {
        Record("SaveSpeed " + std::to_string(speed));
        if (failSaves) throw std::runtime_error("cannot write speed.bin");
    }
    void ReportError(std::string_view message) override { Record("Error " + std::string(message)); }
    void ReseedRandom() override { Record("Reseed"); }
    std::int16_t RandomDirection() override {
        if (!scriptedDirections.empty()) {
            const std::int16_t d = scriptedDirections.front();
            scriptedDirections.pop_front();
            return d;
        }
        const auto d = static_cast<std::int16_t>(nextDefaultDirection);
        nextDefaultDirection = (nextDefaultDirection + 1) % DirectionCount;
        return d;
    }

    int EnabledCount() const {
        int n = 0;
        for (int t = 1; t <= 4; ++t) n += enabled[t] ? 1 : 0;
        return n;
    }

    // Calls the handler of the one enabled timer, as the event loop would
    // when its deadline passes. Returns the timer's number, or 0 if none runs.
    int FireTimer(GameState& state) {
        for (int t = 1; t <= 4; ++t) {
            if (!enabled[t]) continue;
            testing::FireTimer(t, state, *this);
            return t;
        }
        return 0;
    }

    // Fires timers until the game waits for the player or returns to the title.
    void RunPlayback(GameState& state) {
        while (state.Phase == Listen && FireTimer(state) != 0) {
        }
    }

    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

private:
    void Record(std::string line) { calls.push_back(std::move(line)); }
};

}  // namespace pellamo::testing
