// The tempo setting: timer intervals per Speed and the two speed buttons.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/GameHost.h"
#include "game/GameState.h"

namespace pellamo {

constexpr int SlowestSpeed = 9;

// Intervals in milliseconds for Timer1 ... Timer4.
using TimerIntervals = std::array<int, 4>;

// The timers' intervals as the window is designed; they stay in force while
// Speed is outside the table.
constexpr TimerIntervals DesignIntervals = {125, 125, 100, 540};

// One row per Speed, 0 (fastest) to 9 (slowest). Timer4 rises by 20, not 40,
// from 5 to 6.
constexpr std::array<TimerIntervals, SlowestSpeed + 1> TempoTable = {{
    {50, 50, 70, 420},
    {75, 75, 85, 460},
    {100, 100, 100, 500},
    {125, 125, 115, 540},
    {150, 150, 130, 580},
    {175, 175, 145, 620},
    {200, 200, 160, 640},
    {225, 225, 175, 680},
    {250, 250, 190, 720},
    {275, 275, 205, 760},
}};

void ApplyTempo(const GameState& state, GameHost& host);

// The speed labels' glyphs: hollow at rest, filled while pressed. The window
// shows the resting ones first, and these handlers change them.
inline constexpr std::string_view SlowerGlyph = "△", SlowerPressedGlyph = "▲";
inline constexpr std::string_view FasterGlyph = "▽", FasterPressedGlyph = "▼";

// Left-button press and release on the slower (Label6) and faster (Label7)
// labels.
void Label6MouseDown(GameState& state, GameHost& host);
void Label6MouseUp(GameState& state, GameHost& host);
void Label7MouseDown(GameState& state, GameHost& host);
void Label7MouseUp(GameState& state, GameHost& host);

}  // namespace pellamo
