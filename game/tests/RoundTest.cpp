/*
 * Drives whole rounds through the recording host and checks the calls, phase and counters they
 * leave. Playback runs on timers 1 and 2; an answer then lights its pad and arms timer 3 or 4,
 * whose handler moves on to the next note or ends the round. A shared fixture sets the level,
 * scripts the notes and plays them up to the player's turn. Taking the calls also empties the log,
 * so tests do it just before the step they want to look at.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Round.h"
#include "game/testing/FireTimer.h"
#include "game/tests/FakeHost.h"

namespace pellamo {
namespace {

using testing::FakeHost;
using Calls = std::vector<std::string>;

// GoogleTest builds a new fixture for each test and each parameter, so state and host start fresh
// and no test sees another's round.
class RoundTest : public ::testing::Test {
protected:
    GameState state;
    FakeHost host;

    // Starts a round at `level` with the given notes and plays it back.
    void StartAndListen(int level, const std::vector<std::int16_t>& notes) {
        state.Level = static_cast<std::int16_t>(level);
        // With an empty list the host falls back to its walk round the pads, which goes on from
        // where the last draw stopped. A first round at level 1 then gets 0, 1, 2.
        host.scriptedDirections.assign(notes.begin(), notes.end());
        StartRound(state, host);
        host.RunPlayback(state);
        ASSERT_EQ(state.Phase, Play);
    }

    // Answers every note of the sequence right, firing Timer3 after each.
    void AnswerAllRight() {
        // Read once before the loop, because winning can raise Level. From level 0 a bound read
        // afresh would grow from 2 to 3 after the second answer and ask for a third.
        const int notes = state.Level + 2;
        for (int i = 0; i < notes; ++i) {
            Answer(state, host, state.Sequence[i]);
            ASSERT_EQ(host.FireTimer(state), TimerRight);
        }
    }
};

TEST_F(RoundTest, StartRoundSetsUpTheRoundScreenThenArmsTimer1) {
    host.scriptedDirections = {2, 0};
    StartRound(state, host);
    // Comparing the whole list checks the order and that nothing else was requested. Draws of
    // notes leave no line in the log, so they are checked through Sequence below.
    EXPECT_EQ(host.TakeCalls(),
              (Calls{"Caption Pellamo", "Label 2 0", "Label 3 LISTEN", "RoundScreen", "Reseed", "Enable 1"}));
    EXPECT_EQ(state.Phase, Listen);
    // The notes come from the seed of this round, in order, as they play.
    host.RunPlayback(state);
    EXPECT_EQ(state.Sequence[0], 2);
    EXPECT_EQ(state.Sequence[1], 0);
    EXPECT_TRUE(host.scriptedDirections.empty());
}

TEST_F(RoundTest, LevelZeroPlaysTwoNotesThenTurnsToPlayAfterOneMoreTimer1) {
    host.scriptedDirections = {3, 1};
    StartRound(state, host);
    host.TakeCalls();

    // The handlers are called directly, so the expected lists alone say which timer comes next.
    // The next timer is enabled before the current one is disabled, so for a moment within a
    // handler both are on.
    Timer1Timer(state, host);
    EXPECT_EQ(host.TakeCalls(), (Calls{"Light 3", "Sound 3", "Enable 2", "Disable 1"}));
    Timer2Timer(state, host);
    EXPECT_EQ(host.TakeCalls(), (Calls{"Rest", "Enable 1", "Disable 2"}));
    EXPECT_EQ(state.PlayPos, 1);
    Timer1Timer(state, host);
    EXPECT_EQ(host.TakeCalls(), (Calls{"Light 1", "Sound 1", "Enable 2", "Disable 1"}));
    Timer2Timer(state, host);
    EXPECT_EQ(host.TakeCalls(), (Calls{"Rest", "Enable 1", "Disable 2"}));
    // The last note is back at rest, yet the status still says LISTEN until
    // one more Timer1 interval has passed.
    EXPECT_EQ(state.Phase, Listen);
    EXPECT_EQ(host.labels[3], "LISTEN");
    Timer1Timer(state, host);
    EXPECT_EQ(host.TakeCalls(), (Calls{"Disable 1", "Label 3 PLAY"}));
    EXPECT_EQ(state.Phase, Play);
    // Two sounds for three Timer1 ticks: the third one only hands the turn to the player.
    EXPECT_EQ(host.soundsPlayed, 2);
}

TEST_F(RoundTest, AnswerLightsSoundsThenArmsTheJudgingTimer) {
    StartAndListen(0, {1, 2});
    host.TakeCalls();
    Answer(state, host, Right);
    EXPECT_EQ(host.TakeCalls(), (Calls{"Light 1", "Sound 1", "Enable 3"}));
    EXPECT_EQ(state.Phase, Judge);
    Timer3Timer(state, host);
    EXPECT_EQ(host.TakeCalls(), (Calls{"Rest", "Disable 3"}));
    EXPECT_EQ(state.Phase, Play);
    EXPECT_EQ(state.InputPos, 1);
    // The second note is 2, so Up (0) is wrong. The pad lights and sounds as for a right answer;
    // the one difference is timer 4 in place of timer 3.
    Answer(state, host, Up);
    EXPECT_EQ(host.TakeCalls(), (Calls{"Light 0", "Sound 0", "Enable 4"}));
}

// One case: the level and Best before the round, the full log of the Timer3 tick that wins it, and
// both values afterwards.
struct WonRound {
    int level;
    int best;
    Calls lastTimer3Calls;
    int levelAfter;
    int bestAfter;
};

// WithParamInterface adds the parameter without a second Test base, so the RoundTest helpers stay
// usable.
class WonRoundTest : public RoundTest, public ::testing::WithParamInterface<WonRound> {};

TEST_P(WonRoundTest, LastRightAnswerEndsTheRound) {
    const WonRound& c = GetParam();
    state.Best = static_cast<std::int16_t>(c.best);
    StartAndListen(c.level, {});
    const int notes = c.level + 2;
    for (int i = 0; i < notes - 1; ++i) {
        Answer(state, host, state.Sequence[i]);
        Timer3Timer(state, host);
    }
    Answer(state, host, state.Sequence[notes - 1]);
    // Drops playback and the earlier answers, leaving just the calls of the winning tick to
    // compare.
    host.TakeCalls();
    Timer3Timer(state, host);

    EXPECT_EQ(host.TakeCalls(), c.lastTimer3Calls);
    EXPECT_EQ(state.Level, c.levelAfter);
    EXPECT_EQ(state.Best, c.bestAfter);
    EXPECT_EQ(state.Phase, Idle);
    EXPECT_EQ(state.PlayPos, 0);
    EXPECT_EQ(state.InputPos, 0);
    // Each note sounds once in playback and once when answered: level 1 has 3 notes and so 6
    // sounds.
    EXPECT_EQ(host.soundsPlayed, 2 * notes);
    EXPECT_EQ(host.EnabledCount(), 0);
}

// The SaveBest and Label 5 lines are expected just where the level is above Best: 1 against 0
// saves, 2 against 7 does not.
INSTANTIATE_TEST_SUITE_P(
    Levels, WonRoundTest,
    ::testing::Values(
        // Level 0 does not beat a Best of 0: nothing is saved.
        WonRound{0, 0, {"Rest", "Caption Lv.0 成功", "TitleScreen", "Disable 3"}, 1, 0},
        WonRound{1, 0, {"Rest", "Caption Lv.1 成功", "SaveBest 1", "Label 5 Lv.1", "TitleScreen", "Disable 3"}, 2, 1},
        WonRound{2, 7, {"Rest", "Caption Lv.2 成功", "TitleScreen", "Disable 3"}, 3, 7},
        // A negative Best from the file is beaten even at level 0.
        WonRound{0, -3, {"Rest", "Caption Lv.0 成功", "SaveBest 0", "Label 5 Lv.0", "TitleScreen", "Disable 3"}, 1, 0},
        // The top level stays where it is and still counts as a win.
        WonRound{500,
                 499,
                 {"Rest", "Caption Lv.500 成功", "SaveBest 500", "Label 5 Lv.500", "TitleScreen", "Disable 3"},
                 500,
                 500}));

TEST_F(RoundTest, RoundsAtTheTopLevelPlayFiveHundredAndTwoNotes) {
    state.Level = MaxLevel;
    for (int round = 0; round < 2; ++round) {
        // Without this the second round would see 1506 sounds after its playback: 502 played and
        // 502 answered in the first round, plus its own 502.
        host.soundsPlayed = 0;
        StartAndListen(MaxLevel, {});
        EXPECT_EQ(host.soundsPlayed, SequenceCapacity);
        AnswerAllRight();
        EXPECT_EQ(state.Level, MaxLevel);
        EXPECT_EQ(host.caption, "Lv.500 成功");
    }
}

// The parameter is the index of the note that is answered wrong.
class WrongAnswerTest : public RoundTest, public ::testing::WithParamInterface<int> {};

TEST_P(WrongAnswerTest, LosesTheRoundAfterTimer4) {
    const int wrongAt = GetParam();
    // Set above the level played, so that a loss touching Best would show.
    state.Best = 9;
    StartAndListen(3, {0, 1, 2, 3, 0});
    for (int i = 0; i < wrongAt; ++i) {
        Answer(state, host, state.Sequence[i]);
        Timer3Timer(state, host);
    }
    host.TakeCalls();
    // The remainder keeps the wrong answer on a real pad, since a direction outside the four would
    // be ignored instead of judged. For index 2 the note is 2 and 3 is pressed.
    const int wrong = (state.Sequence[wrongAt] + 1) % DirectionCount;
    Answer(state, host, wrong);
    EXPECT_EQ(host.TakeCalls(),
              (Calls{"Light " + std::to_string(wrong), "Sound " + std::to_string(wrong), "Enable 4"}));
    Timer4Timer(state, host);
    // The caption still names level 3 although Level is 0 afterwards, so its text has to be made
    // before the level is reset.
    EXPECT_EQ(host.TakeCalls(), (Calls{"Caption Lv.3 失敗", "Rest", "TitleScreen", "Disable 4"}));
    EXPECT_EQ(state.Level, 0);
    EXPECT_EQ(state.Best, 9);
    EXPECT_EQ(state.Phase, Idle);
    EXPECT_EQ(state.PlayPos, 0);
    EXPECT_EQ(state.InputPos, 0);
}

// First note, a middle one and the last of a five-note round.
INSTANTIATE_TEST_SUITE_P(Positions, WrongAnswerTest, ::testing::Values(0, 2, 4));

// What can reach a round: a start, an answer, or a timer's tick.
using Event = void (*)(GameState&, GameHost&);

// Answer also takes a direction, so each of these wrappers fixes one to fit the Event signature.
void AnswerUp(GameState& s, GameHost& h) { Answer(s, h, Up); }
void AnswerLeft(GameState& s, GameHost& h) { Answer(s, h, Left); }
void AnswerBelowUp(GameState& s, GameHost& h) { Answer(s, h, Up - 1); }
void AnswerBeyondLeft(GameState& s, GameHost& h) { Answer(s, h, Left + 1); }
// The timer number is a template argument for the same reason: Fire<TimerNoteOn> is then a plain
// function that can stand in the table.
template <int Timer>
void Fire(GameState& s, GameHost& h) {
    testing::FireTimer(Timer, s, h);
}

struct Ignored {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::int16_t phase;
    Event event;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Ignored& c, std::ostream* out) { *out << c.name; }

class IgnoredEventTest : public ::testing::TestWithParam<Ignored> {};

// Each phase listens to a few events only; everything else leaves the state
// and the screen alone (a click during playback, a key repeat while judging).
TEST_P(IgnoredEventTest, ChangesNothing) {
    const Ignored& c = GetParam();
    GameState state;
    state.Phase = c.phase;
    // Values other than zero, so that an unwanted reset would be noticed.
    state.Level = 4;
    state.PlayPos = 3;
    state.InputPos = 2;
    // Makes Up the right answer at InputPos 2 and Left a wrong one, so that the phase is what
    // keeps them from being taken.
    state.Sequence[2] = Up;
    const GameState before = state;
    FakeHost host;
    c.event(state, host);
    // The message is evaluated only on failure, when the log holds at least one line, so front()
    // is not reached on an empty list.
    EXPECT_TRUE(host.calls.empty()) << host.calls.front();
    EXPECT_EQ(state.Phase, before.Phase);
    EXPECT_EQ(state.Level, before.Level);
    EXPECT_EQ(state.PlayPos, before.PlayPos);
    EXPECT_EQ(state.InputPos, before.InputPos);
}

// StartRound and the four timer events each appear with three phases. The fourth is the one they
// act in: Idle for StartRound, Listen for NoteOn and NoteOff, Judge for Right and Wrong.
INSTANTIATE_TEST_SUITE_P(
    WrongPhases, IgnoredEventTest,
    ::testing::Values(
        Ignored{"AnswerInIdle", Idle, AnswerUp}, Ignored{"AnswerInListen", Listen, AnswerUp},
        Ignored{"WrongAnswerInListen", Listen, AnswerLeft}, Ignored{"AnswerInJudge", Judge, AnswerUp},
        Ignored{"StartInListen", Listen, StartRound}, Ignored{"StartInPlay", Play, StartRound},
        Ignored{"StartInJudge", Judge, StartRound},
        // Not a pad at all, even when an answer is awaited.
        Ignored{"AnswerBelowUpInPlay", Play, AnswerBelowUp}, Ignored{"AnswerBeyondLeftInPlay", Play, AnswerBeyondLeft},
        // A timer tick that arrives after its phase has passed.
        Ignored{"NoteOnInIdle", Idle, Fire<TimerNoteOn>}, Ignored{"NoteOnInPlay", Play, Fire<TimerNoteOn>},
        Ignored{"NoteOnInJudge", Judge, Fire<TimerNoteOn>}, Ignored{"NoteOffInIdle", Idle, Fire<TimerNoteOff>},
        Ignored{"NoteOffInPlay", Play, Fire<TimerNoteOff>}, Ignored{"NoteOffInJudge", Judge, Fire<TimerNoteOff>},
        Ignored{"RightInIdle", Idle, Fire<TimerRight>}, Ignored{"RightInListen", Listen, Fire<TimerRight>},
        Ignored{"RightInPlay", Play, Fire<TimerRight>}, Ignored{"WrongInIdle", Idle, Fire<TimerWrong>},
        Ignored{"WrongInListen", Listen, Fire<TimerWrong>}, Ignored{"WrongInPlay", Play, Fire<TimerWrong>}),
    [](const auto& info) { return std::string(info.param.name); });

// The outcome told ahead of an answer is the one the judging then gives, for
// every direction at every position of a round, and nothing outside the
// player's turn or the four pads.
TEST_F(RoundTest, AnswerOutcomeForetellsTheJudgement) {
    const std::vector<std::int16_t> notes{Up, Right, Down};
    for (std::size_t position = 0; position < notes.size(); ++position) {
        for (int direction = Up; direction <= Left; ++direction) {
            SCOPED_TRACE("position " + std::to_string(position) + ", direction " + std::to_string(direction));
            // A right answer in mid-round leaves the phase at Play, where StartRound would be
            // ignored. The host can stay, since the timer fired at the end of a pass has stopped
            // itself.
            state = GameState{};
            StartAndListen(1, notes);
            for (std::size_t i = 0; i < position; ++i) {
                Answer(state, host, notes[i]);
                host.FireTimer(state);
            }
            EXPECT_EQ(AnswerOutcome(state, Up - 1), AnswerIgnored);
            EXPECT_EQ(AnswerOutcome(state, Left + 1), AnswerIgnored);
            // Asked before answering, because Answer moves the phase to Judge, where the outcome
            // is AnswerIgnored.
            const int foretold = AnswerOutcome(state, direction);
            Answer(state, host, direction);
            EXPECT_EQ(AnswerOutcome(state, direction), AnswerIgnored) << "while the answer is judged";
            const int fired = host.FireTimer(state);
            // The timer is tested first because a lost round ends in Idle too. After timer 3, Idle
            // means the last note was right; any other phase means the round goes on.
            const int judged = fired == TimerWrong   ? AnswerLosesRound
                               : state.Phase == Idle ? AnswerWinsRound
                                                     : AnswerRight;
            EXPECT_EQ(foretold, judged);
        }
    }
    state = GameState{};
    EXPECT_EQ(AnswerOutcome(state, Up), AnswerIgnored) << "on the title screen";
}

TEST_F(RoundTest, EverySequenceIsDrawnAfresh) {
    StartAndListen(0, {1, 1});
    // The first note is 1, so Up loses the round and brings the state back to Idle, ready for the
    // next start.
    Answer(state, host, Up);
    host.FireTimer(state);
    ASSERT_EQ(state.Phase, Idle);
    state.Level = 0;
    host.TakeCalls();
    StartAndListen(0, {2, 3});
    const Calls calls = host.TakeCalls();
    // The log was emptied after the first round, so this counts the second start alone.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Reseed"), 1);
    EXPECT_EQ(state.Sequence[0], 2);
    EXPECT_EQ(state.Sequence[1], 3);
}

TEST_F(RoundTest, FailedSaveOfBestStillEndsTheRoundAndStopsTheTimer) {
    host.failSaves = true;
    StartAndListen(1, {0, 1, 2});
    Answer(state, host, 0);
    Timer3Timer(state, host);
    Answer(state, host, 1);
    Timer3Timer(state, host);
    Answer(state, host, 2);
    host.TakeCalls();
    Timer3Timer(state, host);
    // The same list as a win at level 1 over a Best of 0, with the error added at the end. The
    // failure is held back until the title screen is shown and timer 3 is off.
    EXPECT_EQ(host.TakeCalls(), (Calls{"Rest", "Caption Lv.1 成功", "SaveBest 1", "Label 5 Lv.1", "TitleScreen",
                                       "Disable 3", "Error cannot write rec.bin"}));
    EXPECT_EQ(state.Phase, Idle);
    // Best keeps the new value in memory even though writing it failed.
    EXPECT_EQ(state.Best, 1);
    EXPECT_EQ(state.Level, 2);
    EXPECT_EQ(host.EnabledCount(), 0);
}

}  // namespace
}  // namespace pellamo
