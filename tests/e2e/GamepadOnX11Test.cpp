// A gamepad through the game's real event loop on X11, as a player's: the
// window focused by the X server (SDL hands pad input only to a focused
// window), the pad inside the game's own SDL (tests/support/InjectedPad.h),
// pressed while the game sleeps. Presses are short, as a quick player's are:
// a loop that looked at the pad only now and then would sleep through them.
// Each case runs with a pad that has a device node, as every real pad has
// (the loop sleeps until the node has news), with one whose hidraw node has a
// report every 4 ms and whose evdev sibling has only its news (the loop waits
// on the sibling), with SDL's pad made of a pair of Joy-Cons, which has no
// node of its own (the loop waits on both Joy-Cons' evdev siblings), and with
// one of SDL's virtual pads, which has none at all (the loop reads it every
// millisecond).
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <SDL.h>

#include "tests/e2e/GameFixture.h"
#include "tests/support/InjectedPad.h"

namespace pellamo::e2e {
namespace {

using namespace testsupport;
using std::chrono::milliseconds;

// Long enough to be sure to be a press, short enough to be over long before
// any timer of the game's title screen or of its answer phase would wake it.
constexpr milliseconds QuickPress{50};
// The quickest press a player's finger makes.
constexpr milliseconds QuickestPress{20};
// A player thinks before each press; the game has gone back to sleep by then.
constexpr milliseconds ThinkingTime{200};

constexpr int Rim = 32767;
constexpr std::array<int, 4> DpadFor = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                        SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT};
constexpr std::array<SDL_Point, 4> StickFor = {{{0, -Rim}, {Rim, 0}, {0, Rim}, {-Rim, 0}}};

enum class PadInput { Dpad, Stick };

}  // namespace
}  // namespace pellamo::e2e

namespace pellamo::testsupport {
void PrintTo(PadNodeKind kind, std::ostream* out) {
    switch (kind) {
        case PadNodeKind::DeviceNode:
            *out << "a pad with a device node";
            break;
        case PadNodeKind::ChattyHidraw:
            *out << "a pad read through hidraw, reporting every 4 ms";
            break;
        case PadNodeKind::NoNode:
            *out << "a pad without a node";
            break;
        case PadNodeKind::JoyConPair:
            *out << "a pair of Joy-Cons read through hidraw, each reporting every 15 ms";
            break;
    }
}
}  // namespace pellamo::testsupport

namespace pellamo::e2e {
namespace {

class GamepadOnX11Test : public GameTest, public ::testing::WithParamInterface<PadNodeKind> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        pad_ = std::make_unique<InjectedPad>(folder_.Root(), GetParam());
    }
    void TearDown() override {
        GameTest::TearDown();
        pad_.reset();
    }

    // The game on its title screen, focused, with the pad open.
    bool StartWithPad() {
        StartGame(pad_->GameEnvironment());
        if (!WaitForGameWindow()) return false;
        if (!pad_->WaitUntilOpenedByGame(milliseconds(10'000))) {
            ADD_FAILURE() << pad_->Error();
            return false;
        }
        return true;
    }

    // Starts a round with A and reads its tune.
    Playback StartRoundWithA(milliseconds hold) {
        Watcher().TakeNotes();
        std::this_thread::sleep_for(ThinkingTime);
        EXPECT_GE(pad_->Tap(SDL_CONTROLLER_BUTTON_A, hold), 0) << pad_->Error();
        return Watcher().ReadPlayback(LongWait);
    }

    // One answer by pad; true once its pad has lit and gone back to rest.
    bool Answer(Direction direction, PadInput input, milliseconds hold) {
        const int at = Index(direction);
        std::this_thread::sleep_for(ThinkingTime);
        const std::int64_t pressed =
            input == PadInput::Dpad ? pad_->Tap(DpadFor[at], hold) : pad_->Flick(StickFor[at].x, StickFor[at].y, hold);
        EXPECT_GE(pressed, 0) << pad_->Error();
        const bool lit = Watcher().WaitUntil([&](const PadFrame& frame) { return frame.Lit(direction); }, ShortWait);
        const bool rested = Watcher().WaitUntil([](const PadFrame& frame) { return frame.AllResting(); }, ShortWait);
        Watcher().TakeNotes();
        return lit && rested;
    }

    std::unique_ptr<InjectedPad> pad_;
};

TEST_P(GamepadOnX11Test, AQuickPressOfAOnTheTitleScreenStartsARound) {
    ASSERT_TRUE(StartWithPad());
    const Playback tune = StartRoundWithA(QuickPress);
    EXPECT_TRUE(tune.finished) << "no round after A; notes seen: " << Describe(tune.notes);
    EXPECT_EQ(tune.notes.size(), 2u) << Describe(tune.notes);
}

// Each direction answered once in PLAY, by the D-pad and by the stick: the
// pad that lights is the one pressed. An answer that happens to be right is
// followed by a wrong one, so that every round ends lost and the next is
// level 0 again.
TEST_P(GamepadOnX11Test, EachDpadButtonAndStickPushAnswersInPlay) {
    ASSERT_TRUE(StartWithPad());
    for (PadInput input : {PadInput::Dpad, PadInput::Stick}) {
        for (Direction direction : AllDirections) {
            const char* inputName = input == PadInput::Dpad ? "D-pad" : "stick";
            SCOPED_TRACE(std::string(inputName) + " " + Name(direction));
            const Playback tune = StartRoundWithA(QuickPress);
            ASSERT_TRUE(tune.finished) << Describe(tune.notes);
            ASSERT_EQ(tune.notes.size(), 2u) << Describe(tune.notes);
            ASSERT_TRUE(Answer(direction, input, QuickPress)) << "the " << Name(direction) << " pad never lit";
            if (direction == tune.notes[0]) {
                const Direction wrong = tune.notes[1] == Direction::Up ? Direction::Down : Direction::Up;
                ASSERT_TRUE(Answer(wrong, input, QuickPress));
            }
            ASSERT_TRUE(WaitForTitle("Lv.0 失敗")) << "title: " << Title();
        }
    }
}

// Three rounds won with nothing but 20 ms presses: A to start each, every
// answer by the D-pad.
TEST_P(GamepadOnX11Test, NoPressOfTwentyMillisecondsIsLost) {
    ASSERT_TRUE(StartWithPad());
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Playback tune = StartRoundWithA(QuickestPress);
        ASSERT_TRUE(tune.finished) << "A was lost: " << Describe(tune.notes);
        ASSERT_EQ(tune.notes.size(), static_cast<std::size_t>(level + 2)) << Describe(tune.notes);
        for (std::size_t i = 0; i < tune.notes.size(); ++i) {
            ASSERT_TRUE(Answer(tune.notes[i], PadInput::Dpad, QuickestPress))
                << "answer " << i + 1 << " (" << Name(tune.notes[i]) << ") was lost";
        }
        ASSERT_TRUE(WaitForTitle("Lv." + std::to_string(level) + " 成功")) << "title: " << Title();
    }
}

// How often the game's main thread has gone to sleep since it started: each
// wake-up of its loop is one.
long SleepsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
}

// On the title screen nothing is due: a pad that nobody touches must not wake
// the game, also one whose hidraw node never falls silent, or a pair of
// Joy-Cons. (One of SDL's virtual pads, which only test tools make, has no
// node at all and is read every millisecond.)
TEST_P(GamepadOnX11Test, AnUntouchedPadLetsTheTitleScreenSleep) {
    if (GetParam() == PadNodeKind::NoNode) GTEST_SKIP() << "a virtual pad without a node is read every millisecond";
    ASSERT_TRUE(StartWithPad());
    // The pads' layer and the first frames settle.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long before = SleepsOf(game_->Pid());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long wakeUps = SleepsOf(game_->Pid()) - before;
    ASSERT_GE(before, 0) << "no status for the game's main thread";
    std::printf("[ INFO     ] wake-ups of the idle title screen in 3 s: %ld\n", wakeUps);
    // A hidraw node alone would wake it 750 times, a look for new pads once a
    // second three times; nothing is due, and only the X server or the
    // window manager may have something to say.
    EXPECT_LE(wakeUps, 2) << "the idle title screen woke " << wakeUps << " times in 3 s";
    const Playback tune = StartRoundWithA(QuickestPress);
    EXPECT_TRUE(tune.finished) << "no round after A; notes seen: " << Describe(tune.notes);
}

// A pad plugged into the game while it sleeps on its title screen, told of
// as udev tells a desktop's programs, in a network namespace of the game's
// own so that no other program hears the news: the game slept before, and
// opens the pad at once, without looking for pads now and then.
class PadPluggedInTest : public GameTest {};

TEST_F(PadPluggedInTest, APadPluggedIntoTheSleepingGameIsOpenedAtOnceAndPlays) {
    if (::geteuid() != 0) GTEST_SKIP() << "a network namespace of the game's own needs root";
    InjectedPad pad(folder_.Root(), PadNodeKind::DeviceNode, PadPlugging::WhenAsked);
    GameLaunch launch = LaunchSettings(pad.GameEnvironment());
    launch.privateNetwork = true;
    StartGame(launch);
    ASSERT_TRUE(WaitForGameWindow());
    ASSERT_TRUE(pad.WaitUntilConnected(milliseconds(10'000))) << pad.Error();
    // The pads' layer opens and the first frames settle; then nothing is due.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long before = SleepsOf(game_->Pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long wakeUps = SleepsOf(game_->Pid()) - before;
    const std::int64_t plugged = pad.PlugIn();
    ASSERT_GE(plugged, 0) << pad.Error();
    const std::int64_t opened = pad.WaitUntilOpened(milliseconds(3000));
    ASSERT_GE(opened, 0) << pad.Error();
    std::printf("[ INFO     ] wake-ups in 2 s before the pad came: %ld; opened %.2f ms after udev's news\n", wakeUps,
                static_cast<double>(opened - plugged) / 1e6);
    EXPECT_LE(wakeUps, 1) << "the title screen looked for pads " << wakeUps << " times in 2 s before one came";
    // A coarse bound: a look once a second would take up to a second.
    EXPECT_LT(opened - plugged, 500'000'000) << "opened only " << (opened - plugged) / 1'000'000 << " ms after it came";
    std::this_thread::sleep_for(ThinkingTime);
    Watcher().TakeNotes();
    EXPECT_GE(pad.Tap(SDL_CONTROLLER_BUTTON_A, QuickPress), 0) << pad.Error();
    const Playback tune = Watcher().ReadPlayback(LongWait);
    EXPECT_TRUE(tune.finished) << "no round after A on the pad plugged in; notes seen: " << Describe(tune.notes);
}

INSTANTIATE_TEST_SUITE_P(Pads, GamepadOnX11Test,
                         ::testing::Values(PadNodeKind::DeviceNode, PadNodeKind::ChattyHidraw, PadNodeKind::JoyConPair,
                                           PadNodeKind::NoNode),
                         [](const ::testing::TestParamInfo<PadNodeKind>& info) {
                             switch (info.param) {
                                 case PadNodeKind::DeviceNode:
                                     return "WithDeviceNode";
                                 case PadNodeKind::ChattyHidraw:
                                     return "ThroughHidraw";
                                 case PadNodeKind::NoNode:
                                     return "WithoutNode";
                                 case PadNodeKind::JoyConPair:
                                     return "PairOfJoyCons";
                             }
                             return "Unknown";
                         });

}  // namespace
}  // namespace pellamo::e2e
