// The desktop's screen saver with the game open, read from the X server's own
// screen saver (MIT-SCREEN-SAVER) with a timeout of 2 s: on the title screen
// it comes on as it would without the game; during a round, while the game
// waits for answers that may come from a gamepad the X server never sees, it
// stays off; once the round is over it comes on again.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <X11/extensions/scrnsaver.h>

#include "tests/e2e/GameFixture.h"
#include "tests/support/ScreenSaverService.h"

namespace pellamo::e2e {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

constexpr int SaverTimeoutSeconds = 2;

class ScreenSaverTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        int event = 0, error = 0;
        ASSERT_TRUE(XScreenSaverQueryExtension(Display(), &event, &error)) << "Xvfb has no MIT-SCREEN-SAVER";
        XSetScreenSaver(Display(), SaverTimeoutSeconds, 0, DefaultBlanking, DefaultExposures);
        XFlush(Display());
    }
    ::Display* Display() { return X().Connection(); }

    bool SaverOn() {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        XScreenSaverQueryInfo(Display(), DefaultRootWindow(Display()), info);
        const bool on = info->state == ScreenSaverOn;
        XFree(info);
        return on;
    }
    // Several timeouts: long enough for a saver that is allowed to come on.
    bool ComesOn() {
        return PollUntil([&] { return SaverOn(); }, 4 * SaverTimeoutSeconds * 1s, 100ms);
    }
    // Twice the timeout without the saver coming on.
    bool StaysOff() {
        return !PollUntil([&] { return SaverOn(); }, 2 * SaverTimeoutSeconds * 1s + 1s, 100ms);
    }
    // As a player's touch does; the game then draws its window again.
    void WakeUp() {
        XForceScreenSaver(Display(), ScreenSaverReset);
        XFlush(Display());
    }
};

TEST_F(ScreenSaverTest, ComesOnOnTheTitleScreenStaysOffDuringARoundAndComesOnAfterIt) {
    StartGame();
    ASSERT_TRUE(WaitForGameWindow());
    EXPECT_TRUE(ComesOn()) << "the game kept the screen saver off on its idle title screen";

    WakeUp();
    ThePlayer().StartWithKey(XK_Return);
    const Playback tune = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(tune.finished && !tune.notes.empty()) << Describe(tune.notes);
    EXPECT_TRUE(StaysOff()) << "the screen saver came on while the game waited for answers";

    ASSERT_TRUE(ThePlayer().Answer(tune.notes[0] == Direction::Up ? Direction::Down : Direction::Up, Hand::Keys));
    ASSERT_TRUE(WaitForTitle("Lv.0 失敗")) << "title: " << Title();
    EXPECT_TRUE(ComesOn()) << "the screen saver stayed off after the round";
}

// On a desktop with a screen saver service on the session bus (GNOME's, KDE's)
// the game asks it instead, naming itself and what it does, and lets go of
// every hold it took: never while idle, one hold per round.
TEST_F(ScreenSaverTest, OnTheSessionBusTheGameNamesItselfAndLetsGoAfterEachRound) {
    ScreenSaverService service(folder_.Root());
    StartGame({{"DBUS_SESSION_BUS_ADDRESS", service.BusAddress()}});
    ASSERT_TRUE(WaitForGameWindow());
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(service.Calls(), std::vector<std::string>{}) << "the idle title screen held the screen saver off";

    for (int round = 0; round < 2; ++round) {
        ThePlayer().StartWithKey(XK_Return);
        const Playback tune = Watcher().ReadPlayback(LongWait);
        ASSERT_TRUE(tune.finished && !tune.notes.empty()) << Describe(tune.notes);
        ASSERT_TRUE(ThePlayer().Answer(tune.notes[0] == Direction::Up ? Direction::Down : Direction::Up, Hand::Keys));
        ASSERT_TRUE(WaitForTitle("Lv.0 失敗")) << "title: " << Title();
    }
    const std::vector<std::string> expected = {"Inhibit 1 Pellamo | Playing a round", "UnInhibit 1",
                                               "Inhibit 2 Pellamo | Playing a round", "UnInhibit 2"};
    EXPECT_TRUE(PollUntil([&] { return service.Calls() == expected; }, ShortWait));
    const auto calls = service.Calls();
    std::string seen;
    for (const std::string& call : calls) seen += "\n  " + call;
    EXPECT_EQ(calls, expected) << "calls:" << seen;
}

bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::string Listed(const std::vector<std::string>& calls) {
    std::string seen;
    for (const std::string& call : calls) seen += "\n  " + call;
    return seen;
}

// A busy desktop shell answers Inhibit seconds late. The round does not wait
// for it: the tune plays before the answer. The hold the service grants after
// the round ended is let go at once, and one held as the game quits is let go
// on the way out: the session can lock again either way.
TEST_F(ScreenSaverTest, ASlowServiceHoldsUpNoRoundAndEveryHoldItGrantsIsLetGo) {
    constexpr auto AnswerDelay = 3s;
    ScreenSaverService service(folder_.Root(), AnswerDelay);
    StartGame({{"DBUS_SESSION_BUS_ADDRESS", service.BusAddress()}});
    ASSERT_TRUE(WaitForGameWindow());

    const auto asked = testsupport::Clock::now();
    ThePlayer().StartWithKey(XK_Return);
    const Playback tune = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(tune.finished && !tune.notes.empty()) << Describe(tune.notes);
    const auto played = testsupport::Clock::now() - asked;
    auto calls = service.Calls();
    ASSERT_TRUE(Has(calls, "Inhibit 1 Pellamo | Playing a round")) << "calls:" << Listed(calls);
    EXPECT_FALSE(Has(calls, "Answered 1")) << "the tune waited for the service: it played "
                                           << std::chrono::duration_cast<std::chrono::milliseconds>(played).count()
                                           << " ms after Return; calls:" << Listed(calls);
    std::printf("[ INFO     ] Return -> tune played: %lld ms, the service answering after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(played).count()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(AnswerDelay).count()));

    // Lost at once: the service answers after the round is over.
    ASSERT_TRUE(ThePlayer().Answer(tune.notes[0] == Direction::Up ? Direction::Down : Direction::Up, Hand::Keys));
    ASSERT_TRUE(WaitForTitle("Lv.0 失敗")) << "title: " << Title();
    EXPECT_TRUE(PollUntil([&] { return Has(service.Calls(), "UnInhibit 1"); }, AnswerDelay + LongWait))
        << "the hold granted after the round was never let go; calls:" << Listed(service.Calls());

    // Quitting in a round whose hold was granted.
    ThePlayer().StartWithKey(XK_Return);
    ASSERT_TRUE(PollUntil([&] { return Has(service.Calls(), "Answered 2"); }, AnswerDelay + LongWait))
        << "calls:" << Listed(service.Calls());
    X().RequestClose(GameWindow());
    const auto status = game_->WaitForExit(LongWait);
    ASSERT_TRUE(status.has_value()) << "the game did not quit";
    EXPECT_TRUE(PollUntil([&] { return Has(service.Calls(), "UnInhibit 2"); }, ShortWait))
        << "the hold was kept past the game's end; calls:" << Listed(service.Calls());
}

}  // namespace
}  // namespace pellamo::e2e
