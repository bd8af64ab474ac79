/*
 * Checks how timer intervals follow the speed setting, by running the handlers against a FakeHost
 * that records calls as lines of text. Comparing whole call lists pins the order of the calls as
 * well as their values. The table suite spells its intervals out as numbers, while the button
 * tests build theirs from TempoTable through IntervalCalls, so a wrong table entry is left to the
 * table suite to catch. Every case makes its own GameState and FakeHost, so nothing carries over
 * between them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Tempo.h"
#include "game/tests/FakeHost.h"

namespace pellamo {
namespace {

using testing::FakeHost;
using Calls = std::vector<std::string>;

struct TempoRow {
    int speed;
    int timer1, timer2, timer3, timer4;
};

class TempoTableTest : public ::testing::TestWithParam<TempoRow> {};

TEST_P(TempoTableTest, ApplyTempoSetsTheFourIntervalsInOrder) {
    const TempoRow& r = GetParam();
    GameState state;
    state.Speed = static_cast<std::uint8_t>(r.speed);
    FakeHost host;
    ApplyTempo(state, host);
    EXPECT_EQ(host.calls, (Calls{"Interval 1 " + std::to_string(r.timer1), "Interval 2 " + std::to_string(r.timer2),
                                 "Interval 3 " + std::to_string(r.timer3), "Interval 4 " + std::to_string(r.timer4)}));
    // Setting an interval must not start a timer.
    EXPECT_EQ(host.EnabledCount(), 0);
}

// Timers 1 and 2 follow 50 + 25 * speed and timer 3 follows 70 + 15 * speed. Timer 4 follows 420 +
// 40 * speed up to speed 5 and is 20 less from 6 on: speed 6 gives 640, not 660.
INSTANTIATE_TEST_SUITE_P(EverySpeed, TempoTableTest,
                         ::testing::Values(TempoRow{0, 50, 50, 70, 420}, TempoRow{1, 75, 75, 85, 460},
                                           TempoRow{2, 100, 100, 100, 500}, TempoRow{3, 125, 125, 115, 540},
                                           TempoRow{4, 150, 150, 130, 580}, TempoRow{5, 175, 175, 145, 620},
                                           // Timer4 rises by 20 only between 5 and 6.
                                           TempoRow{6, 200, 200, 160, 640}, TempoRow{7, 225, 225, 175, 680},
                                           TempoRow{8, 250, 250, 190, 720}, TempoRow{9, 275, 275, 205, 760}));

TEST(TempoTest, SpeedAboveTheTableKeepsTheDesignIntervals) {
    // 10 is the first value past the last row, and 255 the largest that fits the byte.
    for (int speed : {10, 42, 255}) {
        GameState state;
        state.Speed = static_cast<std::uint8_t>(speed);
        FakeHost host;
        ApplyTempo(state, host);
        EXPECT_TRUE(host.calls.empty()) << speed;
        // Indexed by timer number, so element 0 belongs to no timer. Timer 3 stays at 100 here,
        // while the row for speed 3 has 115.
        EXPECT_EQ(host.interval, (std::array<int, 5>{0, 125, 125, 100, 540}));
    }
}

// The four interval calls of ApplyTempo at `speed`, from the product's table:
// the rows themselves are checked against the published numbers above.
Calls IntervalCalls(int speed) {
    Calls calls;
    for (int timer = TimerNoteOn; timer <= TimerWrong; ++timer) {
        // Timers count from 1 and columns from 0: timer 4 at speed 5 reads TempoTable[5][3], which
        // is 620. `speed` indexes the table directly, so it must be 0 to 9.
        const int interval = TempoTable[static_cast<std::size_t>(speed)][static_cast<std::size_t>(timer - 1)];
        calls.push_back("Interval " + std::to_string(timer) + " " + std::to_string(interval));
    }
    return calls;
}

Calls Concat(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct Press {
    const char* name;
    int speedBefore;
    bool slower;  // "△" (Label6) when true, "▽" (Label7) otherwise
    // Empty for a press that must do nothing at all, not even fill the glyph.
    Calls downCalls;
    int speedAfter;
};

class SpeedButtonTest : public ::testing::TestWithParam<Press> {};

TEST_P(SpeedButtonTest, PressThenRelease) {
    const Press& p = GetParam();
    GameState state;
    state.Speed = static_cast<std::uint8_t>(p.speedBefore);
    FakeHost host;
    (p.slower ? Label6MouseDown : Label7MouseDown)(state, host);
    // Taking the calls also clears them, so the check after the release sees that release alone.
    EXPECT_EQ(host.TakeCalls(), p.downCalls);
    EXPECT_EQ(state.Speed, p.speedAfter);
    (p.slower ? Label6MouseUp : Label7MouseUp)(state, host);
    // The release restores the hollow glyph whether or not the press acted.
    EXPECT_EQ(host.TakeCalls(), (Calls{p.slower ? "Label 6 △" : "Label 7 ▽"}));
}

// Slower raises the number, since a higher speed value means longer intervals: from 3 the label,
// the save and the intervals all use 4. The glyph changes first, and the save comes before the
// intervals.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SpeedButtonTest,
    ::testing::Values(
        Press{"SlowerFrom3", 3, true, Concat({"Label 6 ▲", "Label 8 4", "SaveSpeed 4"}, IntervalCalls(4)), 4},
        Press{"FasterFrom3", 3, false, Concat({"Label 7 ▼", "Label 8 2", "SaveSpeed 2"}, IntervalCalls(2)), 2},
        Press{"SlowerFrom0", 0, true, Concat({"Label 6 ▲", "Label 8 1", "SaveSpeed 1"}, IntervalCalls(1)), 1},
        Press{"FasterAt0DoesNothing", 0, false, {}, 0}, Press{"SlowerAt9DoesNothing", 9, true, {}, 9},
        Press{"FasterFrom9", 9, false, Concat({"Label 7 ▼", "Label 8 8", "SaveSpeed 8"}, IntervalCalls(8)), 8},
        Press{"SlowerAbove9DoesNothing", 12, true, {}, 12},
        // Above the table the value still steps down and is saved, but the
        // intervals stay until it is back within the table.
        Press{"FasterFrom12", 12, false, {"Label 7 ▼", "Label 8 11", "SaveSpeed 11"}, 11},
        Press{"FasterFrom10", 10, false, Concat({"Label 7 ▼", "Label 8 9", "SaveSpeed 9"}, IntervalCalls(9)), 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpeedButtons, EachPressOfADoubleClickCounts) {
    GameState state;
    state.Speed = 3;
    FakeHost host;
    for (int press = 0; press < 2; ++press) {
        Label6MouseDown(state, host);
        Label6MouseUp(state, host);
    }
    // Two presses move 3 to 4 to 5; a swallowed second press would leave 4.
    EXPECT_EQ(state.Speed, 5);
    EXPECT_EQ(host.interval[4], TempoTable[5][3]);
    EXPECT_EQ(host.labels[8], "5");
}

TEST(SpeedButtons, FailedSaveStillAppliesTheTempoThenReports) {
    GameState state;
    state.Speed = 5;
    FakeHost host;
    host.failSaves = true;
    Label6MouseDown(state, host);
    EXPECT_EQ(host.TakeCalls(), Concat(Concat({"Label 6 ▲", "Label 8 6", "SaveSpeed 6"}, IntervalCalls(6)),
                                       {"Error cannot write speed.bin"}));
    // The failed save does not roll the new speed back.
    EXPECT_EQ(state.Speed, 6);
}

}  // namespace
}  // namespace pellamo
