// Gamepads through the real window: SDL's virtual pads, the real controller
// layer, the real TForm1.
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "toolkit/forms/ErrorBox.h"
#include "toolkit/input/GameControllers.h"
#include "toolkit/input/Keys.h"
#include "window/tests/FormFixture.h"
#include "window/tests/VirtualPad.h"

namespace pellamo::testing {
namespace {

constexpr int Rim = 32767;
constexpr SDL_Point StickAt[4] = {{0, -Rim}, {Rim, 0}, {0, Rim}, {-Rim, 0}};  // Up, Right, Down, Left

class GamepadTest : public FormFixture {
protected:
    // SDL hands a pad's presses only to a program whose window has the
    // keyboard focus, as the keys go to it; the offscreen driver has no focus
    // to give, so here the window counts as focused all along.
    GamepadTest() { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); }
    // The game with its pads open at once, instead of when the loop gets to
    // it a moment after the first frame.
    TForm1& Game() {
        TForm1& f = Form();
        f.Controllers()->Open();
        return f;
    }

    // A full press: down, handled, up, handled.
    void Tap(VirtualPad& pad, SDL_GameControllerButton button) {
        pad.Press(button);
        HandleEvents();
        pad.Release(button);
        HandleEvents();
    }
    void MoveStick(VirtualPad& pad, int x, int y) {
        pad.Stick(x, y);
        HandleEvents();
    }
    // Pushes the stick to the rim and lets it spring back to the centre.
    void Flick(VirtualPad& pad, int direction) {
        MoveStick(pad, StickAt[direction].x, StickAt[direction].y);
        MoveStick(pad, 0, 0);
    }
    // The round's player turn, with every note of the sequence `direction`,
    // so that each answer in that direction is a right one.
    void PlayTurnOf(int notes, int direction) {
        TForm1& f = Form();
        f.State.Level = static_cast<std::int16_t>(notes - 2);
        Key(SDLK_RETURN);
        ListenToTheEnd();
        ASSERT_EQ(f.State.Phase, Play);
        for (int i = 0; i < notes; ++i) f.State.Sequence[i] = static_cast<std::int16_t>(direction);
    }
    // Judges the answer that is lit (fires Timer3 or Timer4).
    void JudgeAnswer() { FireTimer(); }
};

// ---- the phase table: what each input does in each phase ----

enum Outcome { Nothing, StartsRound, AnswersUp, AnswersRight, AnswersDown, AnswersLeft };
constexpr std::int16_t Phases[] = {Idle, Listen, Play, Judge};

struct InputCase {
    const char* name;
    int button;     // an SDL_GameControllerButton, or -1 for a stick push
    int stickPush;  // the direction pushed when button is -1
    Outcome in[4];  // in Idle, Listen, Play, Judge
};

constexpr int StickInput = -1;
const InputCase inputCases[] = {
    {"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, 0, {Nothing, Nothing, AnswersUp, Nothing}},
    {"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, {Nothing, Nothing, AnswersRight, Nothing}},
    {"DpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, {Nothing, Nothing, AnswersDown, Nothing}},
    {"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, {Nothing, Nothing, AnswersLeft, Nothing}},
    {"South", SDL_CONTROLLER_BUTTON_A, 0, {StartsRound, Nothing, Nothing, Nothing}},
    {"Start", SDL_CONTROLLER_BUTTON_START, 0, {StartsRound, Nothing, Nothing, Nothing}},
    {"StickUp", StickInput, Up, {Nothing, Nothing, AnswersUp, Nothing}},
    {"StickRight", StickInput, Right, {Nothing, Nothing, AnswersRight, Nothing}},
    {"StickDown", StickInput, Down, {Nothing, Nothing, AnswersDown, Nothing}},
    {"StickLeft", StickInput, Left, {Nothing, Nothing, AnswersLeft, Nothing}},
    {"East", SDL_CONTROLLER_BUTTON_B, 0, {Nothing, Nothing, Nothing, Nothing}},
    {"West", SDL_CONTROLLER_BUTTON_X, 0, {Nothing, Nothing, Nothing, Nothing}},
    {"North", SDL_CONTROLLER_BUTTON_Y, 0, {Nothing, Nothing, Nothing, Nothing}},
    {"Back", SDL_CONTROLLER_BUTTON_BACK, 0, {Nothing, Nothing, Nothing, Nothing}},
    {"Guide", SDL_CONTROLLER_BUTTON_GUIDE, 0, {Nothing, Nothing, Nothing, Nothing}},
    {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, {Nothing, Nothing, Nothing, Nothing}},
    {"RightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, {Nothing, Nothing, Nothing, Nothing}},
    {"LeftStickClick", SDL_CONTROLLER_BUTTON_LEFTSTICK, 0, {Nothing, Nothing, Nothing, Nothing}},
};

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

// What can be seen of the game: enough to tell every outcome apart, and to
// tell that nothing happened.
struct Seen {
    std::int16_t phase, inputPos, speed;
    bool timers[4];
    bool lit[4];
    std::string caption;
    bool operator==(const Seen&) const = default;
};

class PhaseTable : public GamepadTest, public ::testing::WithParamInterface<std::tuple<InputCase, int>> {
protected:
    Seen Look() {
        TForm1& f = Form();
        Seen seen{f.State.Phase, f.State.InputPos, f.State.Speed, {}, {}, f.Caption()};
        int t = 0;
        for (toolkit::Timer* timer : {&f.Timer1, &f.Timer2, &f.Timer3, &f.Timer4}) seen.timers[t++] = timer->Enabled();
        for (int d = 0; d < 4; ++d) seen.lit[d] = PadGround(d) == Lavender;
        return seen;
    }
};

TEST_P(PhaseTable, PadInputDoesWhatItsKeyDoes) {
    const auto& [input, phaseIndex] = GetParam();
    const std::int16_t phase = Phases[phaseIndex];
    TForm1& f = Game();
    VirtualPad pad;
    HandleEvents();
    if (phase != Idle) Key(SDLK_RETURN);
    if (phase == Play || phase == Judge) {
        ListenToTheEnd();
        f.State.Sequence[0] = Right;
    }
    if (phase == Judge) Key(SDLK_RIGHT);
    ASSERT_EQ(f.State.Phase, phase);
    const Seen before = Look();

    if (input.button == StickInput) {
        Flick(pad, input.stickPush);
    } else {
        Tap(pad, static_cast<SDL_GameControllerButton>(input.button));
    }

    const Outcome expected = input.in[phaseIndex];
    const Seen after = Look();
    switch (expected) {
        case Nothing:
            EXPECT_EQ(after, before) << "the game changed";
            break;
        case StartsRound:
            EXPECT_EQ(after.phase, Listen);
            EXPECT_TRUE(f.Timer1.Enabled());
            EXPECT_EQ(f.Label3.Caption(), "LISTEN");
            break;
        default: {
            const int direction = expected - AnswersUp;
            EXPECT_EQ(after.phase, Judge);
            for (int d = 0; d < 4; ++d) EXPECT_EQ(after.lit[d], d == direction) << "pad " << d;
            // The first note is Right: only that answer is right.
            EXPECT_EQ(f.Timer3.Enabled(), direction == Right);
            EXPECT_EQ(f.Timer4.Enabled(), direction != Right);
            break;
        }
    }
}

std::string PhaseTableName(const ::testing::TestParamInfo<PhaseTable::ParamType>& info) {
    static const char* const phaseNames[] = {"Idle", "Listen", "Play", "Judge"};
    return std::string(std::get<0>(info.param).name) + "In" + phaseNames[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Inputs, PhaseTable,
                         ::testing::Combine(::testing::ValuesIn(inputCases), ::testing::Range(0, 4)), PhaseTableName);

// ---- the stick: one answer per push ----

TEST_F(GamepadTest, AHeldOrDriftingStickAnswersOnce) {
    TForm1& f = Game();
    PlayTurnOf(5, Right);
    VirtualPad pad;
    HandleEvents();
    MoveStick(pad, Rim, 0);
    ASSERT_EQ(f.State.Phase, Judge);
    JudgeAnswer();
    ASSERT_EQ(f.State.InputPos, 1);
    // Still held: wobbling at the rim, sliding round it, sagging to half-way
    // and back, crossing the push threshold again and again.
    const SDL_Point held[] = {{Rim, 0},      {30000, 2000}, {Rim, -Rim}, {0, -Rim},    {20000, 0},
                              {15000, 0},    {17000, 0},    {12000, 0},  {16500, 500}, {9000, 0},
                              {20000, 8000}, {9000, 17000}, {0, 17000},  {9000, 9000}, {Rim, 0}};
    for (const SDL_Point at : held) {
        MoveStick(pad, at.x, at.y);
        EXPECT_EQ(f.State.Phase, Play) << "answered again at " << at.x << "," << at.y;
    }
    EXPECT_EQ(f.State.InputPos, 1);
    // Back near the centre (a worn stick rests off it), then the next push.
    MoveStick(pad, 6000, -5000);
    MoveStick(pad, 25000, 0);
    EXPECT_EQ(f.State.Phase, Judge);
    JudgeAnswer();
    EXPECT_EQ(f.State.InputPos, 2);
    // A stick drifting near the centre, never pushed, answers nothing.
    for (const int drift : {3000, -7000, 8000, 0, -8192, 8192}) MoveStick(pad, drift, -drift);
    EXPECT_EQ(f.State.Phase, Play);
    EXPECT_EQ(f.State.InputPos, 2);
}

TEST_F(GamepadTest, AStickHeldWhileTheTurnBeginsDoesNotAnswerWhenItCame) {
    // A push made during playback is ignored there, and holding it on does
    // not answer once the player's turn comes: it is the same push.
    TForm1& f = Game();
    VirtualPad pad;
    HandleEvents();
    Key(SDLK_RETURN);
    MoveStick(pad, 0, -Rim);
    ListenToTheEnd();
    MoveStick(pad, 1000, -Rim);
    EXPECT_EQ(f.State.Phase, Play);
    MoveStick(pad, 0, 0);
    MoveStick(pad, 0, -Rim);
    EXPECT_EQ(f.State.Phase, Judge);
}

// ---- pads that come and go ----

TEST_F(GamepadTest, APadPluggedInMidRoundAnswersAtOnce) {
    TForm1& f = Game();
    PlayTurnOf(3, Down);
    VirtualPad pad;
    HandleEvents();
    EXPECT_EQ(f.State.Phase, Play) << "plugging in did something";
    Tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(f.State.Phase, Judge);
    EXPECT_TRUE(f.Timer3.Enabled());
}

TEST_F(GamepadTest, APadPulledOutMidRoundChangesNothingElse) {
    TForm1& f = Game();
    PlayTurnOf(4, Left);
    auto pad = std::make_unique<VirtualPad>();
    HandleEvents();
    Tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    JudgeAnswer();
    ASSERT_EQ(f.State.InputPos, 1);
    // Pulled out with the stick pushed and a D-pad button down: SDL lets go
    // of both as it goes, and neither may count as a press.
    pad->Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad->Stick(0, Rim);
    pad->Unplug();
    HandleEvents();
    EXPECT_EQ(f.State.Phase, Play);
    EXPECT_EQ(f.State.InputPos, 1);
    EXPECT_EQ(f.Controllers()->Count(), 0);
    pad.reset();
    // The round goes on with the keyboard and the mouse.
    Key(SDLK_LEFT);
    JudgeAnswer();
    const SDL_Point left = Centre(layout::Pads[Left]);
    Press(toolkit::LeftButton, left.x, left.y);
    Release(toolkit::LeftButton, left.x, left.y);
    JudgeAnswer();
    Key(SDLK_LEFT);
    JudgeAnswer();
    EXPECT_EQ(f.Caption(), "Lv.2 成功");
    EXPECT_EQ(errorBoxes, 0);
}

TEST_F(GamepadTest, APadThereBeforeTheGameStartedWorks) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    VirtualPad pad;
    TForm1& f = Game();
    EXPECT_EQ(f.Controllers()->Count(), 1);
    Tap(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(f.State.Phase, Listen);
}

TEST_F(GamepadTest, TheLoopOpensThePadsAMomentAfterTheFirstFrame) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    VirtualPad pad;
    TForm1& f = Form();
    ASSERT_NE(f.Controllers(), nullptr) << "the first frame did not ask for the pads";
    EXPECT_FALSE(f.Controllers()->IsOpen()) << "opened before the first frame had a moment to show";
    RunTheLoopFor(toolkit::GameControllers::OpenDelayMs + 300);
    EXPECT_TRUE(f.Controllers()->IsOpen());
    EXPECT_EQ(f.Controllers()->Count(), 1);
}

// The error box is a state of the one event loop: a pad that arrives while
// it is up is opened then, not only at the next look for new pads, and a
// press meanwhile does nothing.
TEST_F(GamepadTest, WhileTheErrorBoxIsUpAPadArrivingIsOpenedAndAPressDoesNothing) {
    TForm1& f = Game();
    VirtualPad first;
    HandleEvents();
    ASSERT_EQ(f.Controllers()->Count(), 1);
    std::unique_ptr<VirtualPad> second;
    toolkit::testing::OnEachErrorBox(
        f.App(),
        [&](toolkit::ErrorBox& box) {
            first.Press(SDL_CONTROLLER_BUTTON_A);
            SDL_PumpEvents();
            first.Release(SDL_CONTROLLER_BUTTON_A);
            SDL_PumpEvents();
            second = std::make_unique<VirtualPad>();
            SDL_PumpEvents();
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            close.window.windowID = SDL_GetWindowID(box.Window());
            SDL_PushEvent(&close);
        },
        "its close box");
    f.App().ShowError("a save failed", &f);
    EXPECT_EQ(f.Controllers()->Count(), 2) << "the second pad's arrival was dropped while the box was up";
    EXPECT_EQ(f.State.Phase, Idle) << "A pressed while the box was up started a round";
    // SDL_PollEvent stops at the marker the box's last wait left in SDL's
    // queue; a first pass takes it, as the loop's next wait would.
    HandleEvents();
    Tap(*second, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(f.State.Phase, Listen);
}

TEST_F(GamepadTest, TwoPadsBothPlay) {
    TForm1& f = Game();
    VirtualPad first;
    VirtualPad second;
    HandleEvents();
    EXPECT_EQ(f.Controllers()->Count(), 2);
    Tap(second, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(f.State.Phase, Listen);
    ListenToTheEnd();
    f.State.Sequence[0] = Up;
    f.State.Sequence[1] = Up;
    // Each pad's stick is its own: one held pushed does not hold the other's.
    MoveStick(first, 0, -Rim);
    ASSERT_EQ(f.State.Phase, Judge);
    JudgeAnswer();
    MoveStick(second, 0, -Rim);
    EXPECT_EQ(f.State.Phase, Judge) << "the second pad's push did not count";
    JudgeAnswer();
    EXPECT_EQ(f.Caption(), "Lv.0 成功");
    // One pulled out, the other plays on.
    first.Unplug();
    HandleEvents();
    EXPECT_EQ(f.Controllers()->Count(), 1);
    Tap(second, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(f.State.Phase, Listen);
}

TEST_F(GamepadTest, WithoutPadsTheGameStartsAndPlaysSilently) {
    // This machine has no /dev/input and no udev: the controller layer finds
    // nothing and says nothing.
    ::testing::internal::CaptureStderr();
    TForm1& f = Game();
    Key(SDLK_RETURN);
    ListenToTheEnd();
    Key(SDLK_UP);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "");
    EXPECT_EQ(f.State.Phase, Judge);
    EXPECT_EQ(errorBoxes, 0);
    EXPECT_TRUE(f.Controllers()->IsOpen());
    EXPECT_EQ(f.Controllers()->Count(), 0);
}

}  // namespace
}  // namespace pellamo::testing
