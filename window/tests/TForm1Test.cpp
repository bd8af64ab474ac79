#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Round.h"
#include "game/Tempo.h"
#include "sound/SoundFile.h"
#include "sound/tools/WaveWriter.h"
#include "toolkit/input/Keys.h"
#include "window/ScreenReaderNames.h"
#include "window/tests/FormFixture.h"

namespace pellamo::testing {
namespace {

using Bytes = std::vector<unsigned char>;
using toolkit::LeftButton;
// The game acts on the left button only; these are the ones it must ignore.
constexpr int MiddleButton = SDL_BUTTON_MIDDLE;
constexpr int RightButton = SDL_BUTTON_RIGHT;

bool TitleScreenShows(TForm1& f) {
    return f.Image1.Visible() && !f.Label1.Visible() && !f.Label2.Visible() && !f.Label3.Visible() &&
           f.Label4.Visible() && f.Label5.Visible() && f.Label6.Visible() && f.Label7.Visible() && f.Label8.Visible();
}

bool RoundScreenShows(TForm1& f) {
    return !f.Image1.Visible() && f.Label1.Visible() && f.Label2.Visible() && f.Label3.Visible() &&
           !f.Label4.Visible() && !f.Label5.Visible() && !f.Label6.Visible() && !f.Label7.Visible() &&
           !f.Label8.Visible();
}

// How many of the control's pixels have the colour (or, with `other`, do not).
int PixelsIn(const Snapshot& screen, const toolkit::Control& c, Rgb colour, bool other = false) {
    int count = 0;
    for (int y = c.Top; y < c.Top + c.Height; ++y)
        for (int x = c.Left; x < c.Left + c.Width; ++x) count += (screen.At(x, y) == colour) != other;
    return count;
}
int PurpleIn(const Snapshot& screen, const toolkit::Control& c) { return PixelsIn(screen, c, Purple); }
// Anything drawn at all on the white background.
int InkIn(const Snapshot& screen, const toolkit::Control& c) { return PixelsIn(screen, c, White, true); }

// The four timers' intervals, to hold against a row of the tempo table.
TimerIntervals IntervalsOf(const TForm1& f) {
    return {f.Timer1.Interval, f.Timer2.Interval, f.Timer3.Interval, f.Timer4.Interval};
}

using TForm1Test = FormFixture;

TEST_F(TForm1Test, FirstStartCreatesTheRecordsAndShowsTheTitleScreen) {
    TForm1& f = Form();
    EXPECT_EQ(ReadFile("rec.bin"), (Bytes{0, 0, 0}));
    EXPECT_EQ(ReadFile("speed.bin"), (Bytes{3, 0, 0}));
    EXPECT_TRUE(TitleScreenShows(f));
    EXPECT_EQ(f.Caption(), "Pellamo");
    EXPECT_EQ(f.Label4.Caption(), "Best:");
    EXPECT_EQ(f.Label5.Caption(), "Lv.0");
    EXPECT_EQ(f.Label6.Caption(), "△");
    EXPECT_EQ(f.Label7.Caption(), "▽");
    EXPECT_EQ(f.Label8.Caption(), "3");
    EXPECT_EQ(f.Label1.Caption(), "LEVEL");
    EXPECT_EQ(IntervalsOf(f), TempoTable[3]);
    for (int d = 0; d < 4; ++d) EXPECT_EQ(PadGround(d), White) << d;
    // Label text is purple where the best level and the speed stand.
    const Snapshot screen = Screen();
    EXPECT_GT(PurpleIn(screen, f.Label5), 5);
    EXPECT_GT(PurpleIn(screen, f.Label8), 0);
}

TEST_F(TForm1Test, StoredRecordsAreShownAndKeptAsTheyAre) {
    WriteFile("rec.bin", {0xF6, 0xFF, 7, 9});  // -10, with a spare byte and one more
    WriteFile("speed.bin", {9, 4, 4});
    TForm1& f = Form();
    EXPECT_EQ(f.Label5.Caption(), "Lv.-10");
    EXPECT_EQ(f.Label8.Caption(), "9");
    EXPECT_EQ(IntervalsOf(f), TempoTable[9]);
    EXPECT_EQ(ReadFile("rec.bin"), (Bytes{0xF6, 0xFF, 7, 9}));
}

TEST_F(TForm1Test, RecordFileFailureLeavesTheDesignState) {
    // A folder where "rec.bin" can be neither opened nor created.
    std::filesystem::create_directory(folder / "rec.bin");
    TForm1& f = Form();
    EXPECT_TRUE(f.Label5.Caption().empty());
    EXPECT_TRUE(f.Label8.Caption().empty());
    EXPECT_EQ(IntervalsOf(f), DesignIntervals);
    EXPECT_EQ(InkIn(Screen(), f.Image2), 0) << "a pad is drawn before any picture was given to it";
    EXPECT_FALSE(std::filesystem::exists(folder / "speed.bin"));
    // A screen reader still hears the values the game holds, not blanks.
    const std::string description = f.AccessibleView().description;
    EXPECT_EQ(description, RecordsPhrase(PlayersScreenReaderNames(), f.State.Best, f.State.Speed));
    EXPECT_NE(description.find_first_of("0123456789"), std::string::npos) << description;
    // The game is still playable: a round starts and the first note lights a pad.
    Key(SDLK_RETURN);
    EXPECT_EQ(f.State.Phase, Listen);
    FireTimer();
    EXPECT_GT(InkIn(Screen(), f.Image2), 0) << "the Up pad is still not drawn";
}

constexpr SDL_Keycode ArrowKey[4] = {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT};

// Centre of each pad (Up, Right, Down, Left).
SDL_Point PadCentre(int d) { return Centre(layout::Pads[d]); }

TEST_F(TForm1Test, WinningRoundsByKeysAndClicks) {
    TForm1& f = Form();
    const SDL_Point start = Centre(layout::Image1);
    Press(LeftButton, start.x, start.y);
    EXPECT_TRUE(RoundScreenShows(f));
    EXPECT_EQ(f.Label2.Caption(), "0");
    EXPECT_EQ(f.Label3.Caption(), "LISTEN");
    ListenToTheEnd();
    EXPECT_EQ(f.Label3.Caption(), "PLAY");
    for (int i = 0; i < 2; ++i) {
        Key(ArrowKey[f.State.Sequence[i]]);
        ASSERT_TRUE(f.Timer3.Enabled());
        FireTimer();
    }
    EXPECT_EQ(f.Caption(), "Lv.0 成功");
    EXPECT_TRUE(TitleScreenShows(f));
    EXPECT_EQ(ReadFile("rec.bin"), (Bytes{0, 0, 0}));

    Key(SDLK_SPACE);
    EXPECT_EQ(f.Caption(), "Pellamo");
    EXPECT_EQ(f.Label2.Caption(), "1");
    ListenToTheEnd();
    for (int i = 0; i < 3; ++i) {
        const SDL_Point centre = PadCentre(f.State.Sequence[i]);
        Press(LeftButton, centre.x, centre.y);
        Release(LeftButton, centre.x, centre.y);
        ASSERT_TRUE(f.Timer3.Enabled());
        FireTimer();
    }
    EXPECT_EQ(f.Caption(), "Lv.1 成功");
    EXPECT_EQ(f.Label5.Caption(), "Lv.1");
    EXPECT_EQ(ReadFile("rec.bin"), (Bytes{1, 0, 0}));
    EXPECT_EQ(f.State.Level, 2);
}

TEST_F(TForm1Test, WrongAnswerLosesTheRound) {
    TForm1& f = Form();
    f.State.Level = 4;
    Key(SDLK_RETURN);
    ListenToTheEnd();
    Key(ArrowKey[(f.State.Sequence[0] + 2) % 4]);
    ASSERT_TRUE(f.Timer4.Enabled());
    FireTimer();
    EXPECT_EQ(f.Caption(), "Lv.4 失敗");
    EXPECT_EQ(f.State.Level, 0);
    EXPECT_TRUE(TitleScreenShows(f));
}

TEST_F(TForm1Test, AFailedSaveShowsItsBoxOverTheTitleScreenNotTheLitPad) {
    TForm1& f = Form();
    f.State.Level = 1;
    Key(SDLK_RETURN);
    ListenToTheEnd();
    const int notes = f.State.Level + 2;
    for (int i = 0; i + 1 < notes; ++i) {
        Key(ArrowKey[f.State.Sequence[i]]);
        FireTimer();
    }
    // The player's record can no longer be written: its name is now a folder.
    std::filesystem::remove(folder / "rec.bin");
    std::filesystem::create_directory(folder / "rec.bin");
    const int last = f.State.Sequence[notes - 1];
    Key(ArrowKey[last]);
    ASSERT_EQ(PadGround(last), Lavender);

    // Timer3 ends the won round and reports the failed save; the fixture looks
    // at the game window while the box is up.
    ASSERT_TRUE(f.Timer3.Enabled());
    ::testing::internal::CaptureStderr();
    f.Timer3.OnTimer();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.Caption(), "Lv.1 成功");
    // The message is printed once, and the box shows it.
    const std::string message = "Pellamo: ファイル rec.bin を作成できません.\n";
    EXPECT_EQ(printed, message);
    EXPECT_EQ(errorBoxes, 1);
    ASSERT_TRUE(behindLastBox.has_value());
    const Snapshot& behindTheBox = *behindLastBox;
    EXPECT_EQ(behindTheBox.At(PadCorner(last).x + 4, PadCorner(last).y + 4), White) << "the pad is still lit";
    const Snapshot titleScreen = Screen();
    int differing = 0;
    for (int y = 0; y < layout::ClientSize; ++y)
        for (int x = 0; x < layout::ClientSize; ++x) differing += !(behindTheBox.At(x, y) == titleScreen.At(x, y));
    EXPECT_EQ(differing, 0) << "pixels behind the box that are not the title screen";
}

TEST_F(TForm1Test, LightPadAndRestAllPadsPixels) {
    TForm1& f = Form();
    for (int lit = 0; lit < 4; ++lit) {
        f.LightPad(lit);
        for (int d = 0; d < 4; ++d) EXPECT_EQ(PadGround(d), d == lit ? Lavender : White) << lit << d;
    }
    f.RestAllPads();
    for (int d = 0; d < 4; ++d) EXPECT_EQ(PadGround(d), White) << d;
}

TEST_F(TForm1Test, PlaybackLightsTheNoteThenRestsIt) {
    TForm1& f = Form();
    Key(SDLK_RETURN);
    FireTimer();  // Timer1: note 0 on
    const int first = f.State.Sequence[0];
    for (int d = 0; d < 4; ++d) EXPECT_EQ(PadGround(d), d == first ? Lavender : White);
    ASSERT_TRUE(f.Timer2.Enabled());
    FireTimer();  // Timer2: note off
    for (int d = 0; d < 4; ++d) EXPECT_EQ(PadGround(d), White);
}

// The close box (or SIGTERM) in the middle of a long note: the note lets go of
// the window at once, and the quit stays queued for the event loop to end the
// game with.
TEST_F(TForm1Test, AQueuedQuitEndsTheNoteAndStaysQueued) {
    constexpr int Rate = 8000;
    const std::vector<std::int16_t> tenSeconds(10 * Rate, 3000);
    WriteFile(sound::SoundFileName(0), sound::EncodeMonoWave(tenSeconds, Rate));
    TForm1& f = Form();
    toolkit::testing::PushQuit();

    const auto start = std::chrono::steady_clock::now();
    f.PlayPadSound(0);
    // A coarse bound: the note alone would hold the window ten seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    SDL_Event event;
    EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
}

struct KeyCase {
    const char* name;
    std::int16_t phase;  // Idle or Play
    SDL_Keycode key;
    Uint16 modifiers;
    std::int16_t phaseAfter;
};

class KeyBindingTest : public FormFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyBindingTest, KeyActsOnlyWhereBound) {
    const KeyCase& c = GetParam();
    TForm1& f = Form();
    if (c.phase == Play) {
        Key(SDLK_RETURN);
        ListenToTheEnd();
        // Make the sequence's first note Up so an answer is judged right.
        f.State.Sequence[0] = Up;
    }
    ASSERT_EQ(f.State.Phase, c.phase);
    Key(c.key, c.modifiers);
    EXPECT_EQ(f.State.Phase, c.phaseAfter);
    if (c.phaseAfter == Judge) {
        // Up answers right; any other arrow answers wrong.
        EXPECT_EQ(f.Timer3.Enabled(), c.key == SDLK_UP);
        EXPECT_EQ(f.Timer4.Enabled(), c.key != SDLK_UP);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyBindingTest,
                         ::testing::Values(KeyCase{"EnterStarts", Idle, SDLK_RETURN, KMOD_NONE, Listen},
                                           KeyCase{"KeypadEnterStarts", Idle, SDLK_KP_ENTER, KMOD_NONE, Listen},
                                           KeyCase{"SpaceStarts", Idle, SDLK_SPACE, KMOD_NONE, Listen},
                                           KeyCase{"CtrlSpaceStarts", Idle, SDLK_SPACE, KMOD_LCTRL, Listen},
                                           KeyCase{"ArrowOnTitleDoesNothing", Idle, SDLK_UP, KMOD_NONE, Idle},
                                           KeyCase{"LetterDoesNothing", Idle, SDLK_a, KMOD_NONE, Idle},
                                           KeyCase{"UpAnswers", Play, SDLK_UP, KMOD_NONE, Judge},
                                           KeyCase{"RightAnswers", Play, SDLK_RIGHT, KMOD_NONE, Judge},
                                           KeyCase{"DownAnswers", Play, SDLK_DOWN, KMOD_NONE, Judge},
                                           KeyCase{"ShiftLeftAnswers", Play, SDLK_LEFT, KMOD_LSHIFT, Judge},
                                           KeyCase{"AltUpAnswers", Play, SDLK_UP, KMOD_LALT, Judge},
                                           KeyCase{"EnterInRoundDoesNothing", Play, SDLK_RETURN, KMOD_NONE, Play},
                                           KeyCase{"PageUpInRoundDoesNothing", Play, SDLK_PAGEUP, KMOD_NONE, Play},
                                           KeyCase{"F1InRoundAnswersNothing", Play, SDLK_F1, KMOD_NONE, Play},
                                           KeyCase{"F1OnTitleStartsNothing", Idle, SDLK_F1, KMOD_NONE, Idle},
                                           KeyCase{"EscapeDoesNothing", Play, SDLK_ESCAPE, KMOD_NONE, Play}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TForm1Test, KeysDuringPlaybackAndJudgementAreIgnored) {
    TForm1& f = Form();
    Key(SDLK_RETURN);
    Key(SDLK_UP);
    Key(SDLK_RETURN);
    EXPECT_EQ(f.State.Phase, Listen);
    EXPECT_EQ(f.State.InputPos, 0);
    ListenToTheEnd();
    Key(ArrowKey[f.State.Sequence[0]]);
    Key(ArrowKey[f.State.Sequence[0]]);  // a repeat while the answer is lit
    EXPECT_EQ(f.State.Phase, Judge);
    EXPECT_EQ(f.State.InputPos, 0);
}

TEST_F(TForm1Test, OnlyTheLeftButtonActs) {
    TForm1& f = Form();
    const SDL_Point start = Centre(layout::Image1);
    const SDL_Point slower = Centre(layout::Label6);
    for (int button : {RightButton, MiddleButton}) {
        Press(button, start.x, start.y);
        Release(button, start.x, start.y);
        EXPECT_EQ(f.State.Phase, Idle) << button;
        Press(button, slower.x, slower.y);
        Release(button, slower.x, slower.y);
        EXPECT_EQ(f.State.Speed, 3) << button;
    }
    Press(LeftButton, start.x, start.y);
    ListenToTheEnd();
    const SDL_Point centre = PadCentre(f.State.Sequence[0]);
    Press(RightButton, centre.x, centre.y);
    EXPECT_EQ(f.State.Phase, Play);
    // The centre now shows "LEVEL": clicking it does nothing.
    const SDL_Point level = Centre(layout::Label1);
    Press(LeftButton, level.x, level.y);
    EXPECT_EQ(f.State.Phase, Play);
    Press(LeftButton, centre.x, centre.y);
    EXPECT_EQ(f.State.Phase, Judge);
}

TEST_F(TForm1Test, SpeedLabelsShowTheFilledGlyphWhilePressed) {
    TForm1& f = Form();
    const int hollowSlower = PurpleIn(Screen(), f.Label6);
    Press(LeftButton, f.Label6.Left + 6, f.Label6.Top + 6);
    EXPECT_EQ(f.Label6.Caption(), "▲");
    EXPECT_GT(PurpleIn(Screen(), f.Label6), hollowSlower);
    EXPECT_EQ(f.Label8.Caption(), "4");
    EXPECT_EQ(ReadFile("speed.bin"), (Bytes{4, 0, 0}));
    EXPECT_EQ(IntervalsOf(f), TempoTable[4]);
    // Released away from the label: it kept the mouse, so it still hears it.
    Release(LeftButton, 120, 120);
    EXPECT_EQ(f.Label6.Caption(), "△");
    EXPECT_EQ(PurpleIn(Screen(), f.Label6), hollowSlower);

    Press(LeftButton, f.Label7.Left + 6, f.Label7.Top + 6);
    EXPECT_EQ(f.Label7.Caption(), "▼");
    Release(LeftButton, f.Label7.Left + 6, f.Label7.Top + 6);
    EXPECT_EQ(f.Label7.Caption(), "▽");
    EXPECT_EQ(ReadFile("speed.bin"), (Bytes{3, 0, 0}));
    EXPECT_EQ(IntervalsOf(f), TempoTable[3]);
}

TEST_F(TForm1Test, SpeedButtonsAtTheEndsDoNothing) {
    WriteFile("speed.bin", {0, 0, 0});
    TForm1& f = Form();
    Press(LeftButton, f.Label7.Left + 6, f.Label7.Top + 6);
    EXPECT_EQ(f.Label7.Caption(), "▽");
    EXPECT_EQ(f.Label8.Caption(), "0");
    Release(LeftButton, f.Label7.Left + 6, f.Label7.Top + 6);
    EXPECT_EQ(IntervalsOf(f), TempoTable[0]);
}

// Page Up and Page Down are the triangles' presses and releases: the same
// speed, record and tempo as a click, the glyph hollow again afterwards, and
// nothing at the ends or while a round plays.
TEST_F(TForm1Test, PageUpAndPageDownWorkTheSpeedTriangles) {
    WriteFile("speed.bin", {8, 0, 0});
    TForm1& f = Form();
    Key(SDLK_PAGEUP);
    EXPECT_EQ(f.Label8.Caption(), "9");
    EXPECT_EQ(f.Label6.Caption(), "△");
    EXPECT_EQ(ReadFile("speed.bin"), (Bytes{9, 0, 0}));
    EXPECT_EQ(IntervalsOf(f), TempoTable[9]);
    Key(SDLK_PAGEUP, KMOD_LSHIFT);
    EXPECT_EQ(f.Label8.Caption(), "9") << "past the slowest";
    Key(SDLK_PAGEDOWN);
    Key(SDLK_PAGEDOWN);
    EXPECT_EQ(f.Label8.Caption(), "7");
    EXPECT_EQ(f.Label7.Caption(), "▽");
    EXPECT_EQ(ReadFile("speed.bin"), (Bytes{7, 0, 0}));
    EXPECT_EQ(IntervalsOf(f), TempoTable[7]);

    Key(SDLK_RETURN);
    Key(SDLK_PAGEDOWN);
    ListenToTheEnd();
    Key(SDLK_PAGEDOWN);
    EXPECT_EQ(f.State.Speed, 7) << "the speed changed during a round";
}

TEST_F(TForm1Test, ANumberWithNoLabelOrTimerIsAFaultNotAnotherControl) {
    TForm1& f = Form();
    const std::string speed = f.Label8.Caption();
    for (int number : {0, 9, -1}) {
        EXPECT_THROW(f.SetLabel(number, "X"), std::logic_error) << number;
    }
    EXPECT_EQ(f.Label8.Caption(), speed);
    for (int number : {0, 5}) {
        EXPECT_THROW(f.EnableTimer(number), std::logic_error) << number;
        EXPECT_THROW(f.SetTimerInterval(number, 1), std::logic_error) << number;
    }
    EXPECT_FALSE(f.Timer4.Enabled());
    EXPECT_EQ(IntervalsOf(f), TempoTable[3]);
    // The numbers the game does use still reach their controls.
    f.SetLabel(8, "7");
    EXPECT_EQ(f.Label8.Caption(), "7");
    f.EnableTimer(4);
    EXPECT_TRUE(f.Timer4.Enabled());
    f.DisableTimer(4);
}

}  // namespace
}  // namespace pellamo::testing
