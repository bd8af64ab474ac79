// Timers are checked by what fired and in which order, never by how long it
// took: the machine running the tests may be busy.
#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "toolkit/forms/Timer.h"
#include "toolkit/tests/TestSupport.h"

namespace pellamo::toolkit::testing {
namespace {

class TimerTest : public ToolkitTest {
protected:
    // A timer that ends the loop by posting SDL_QUIT, the way closing the
    // window does.
    void QuitAfter(int ms) {
        quit.Interval = ms;
        quit.OnTimer = [] { PushQuit(); };
        form.Add(quit);
        quit.SetEnabled(true);
    }

    Timer quit;
};

TEST_F(TimerTest, OneShotFiresOnce) {
    Timer once;
    int fired = 0;
    once.Interval = 10;
    once.OnTimer = [&] {
        ++fired;
        once.SetEnabled(false);
    };
    form.Add(once);
    once.SetEnabled(true);
    QuitAfter(150);

    ASSERT_TRUE(RunUntilQuit(app, form));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(once.Enabled());
    EXPECT_TRUE(app.Terminated());
}

TEST_F(TimerTest, RepeatingTimerKeepsFiring) {
    Timer repeating;
    int fired = 0;
    repeating.Interval = 5;
    repeating.OnTimer = [&] {
        if (++fired == 4) {
            PushQuit();
        }
    };
    form.Add(repeating);
    repeating.SetEnabled(true);

    ASSERT_TRUE(RunUntilQuit(app, form)) << "fired only " << fired << " times";
    EXPECT_EQ(fired, 4);
}

// A blocker holds the loop until both timers are overdue, so they come due
// in the same pass and only their deadlines can decide the order.
TEST_F(TimerTest, EarlierDeadlineFiresFirst) {
    std::vector<std::string> order;
    Timer blocker;
    Timer slow;
    Timer fast;
    blocker.Interval = 1;
    blocker.OnTimer = [&] {
        blocker.SetEnabled(false);
        slow.SetEnabled(true);
        fast.SetEnabled(true);
        SDL_Delay(80);
    };
    slow.Interval = 50;
    fast.Interval = 10;
    slow.OnTimer = [&] {
        order.push_back("50 ms");
        slow.SetEnabled(false);
        PushQuit();
    };
    fast.OnTimer = [&] {
        order.push_back("10 ms");
        fast.SetEnabled(false);
    };
    // Slow is added first, so a loop that ignored deadlines would pick it.
    form.Add(blocker);
    form.Add(slow);
    form.Add(fast);
    blocker.SetEnabled(true);

    ASSERT_TRUE(RunUntilQuit(app, form));
    EXPECT_EQ(order, (std::vector<std::string>{"10 ms", "50 ms"}));
}

// The closer starts a short timer, asks to quit and then sleeps past that
// timer's deadline: the quit is handled first and nothing may fire after it.
TEST_F(TimerTest, NoTimerFiresAfterQuit) {
    Timer closer;
    Timer overdue;
    int fired = 0;
    overdue.Interval = 5;
    overdue.OnTimer = [&] { ++fired; };
    closer.Interval = 5;
    closer.OnTimer = [&] {
        closer.SetEnabled(false);
        overdue.SetEnabled(true);
        PushQuit();
        SDL_Delay(30);
    };
    form.Add(closer);
    form.Add(overdue);
    closer.SetEnabled(true);

    ASSERT_TRUE(RunUntilQuit(app, form));
    EXPECT_EQ(fired, 0);
}

// After a handler stalls the loop for several intervals, the timer fires once
// and then waits a full interval: the missed ticks are skipped, not replayed
// as a burst. The quitter starts on the second tick and is due long before a
// third one.
TEST_F(TimerTest, MissedTicksAreSkipped) {
    Timer stalling;
    Timer quitter;
    int ticks = 0;
    stalling.Interval = 100;
    stalling.OnTimer = [&] {
        if (++ticks == 1) {
            SDL_Delay(500);
        } else if (ticks == 2) {
            quitter.SetEnabled(true);
        }
    };
    quitter.Interval = 1;
    quitter.OnTimer = [&] {
        quitter.SetEnabled(false);
        PushQuit();
    };
    form.Add(stalling);
    form.Add(quitter);
    stalling.SetEnabled(true);

    ASSERT_TRUE(RunUntilQuit(app, form));
    EXPECT_EQ(ticks, 2);
}

// A poker re-enables the target far more often than the target's interval.
// If that restarted the target, it would never fire and the safety timer
// would end the loop instead.
TEST_F(TimerTest, EnablingAnEnabledTimerDoesNotRestartIt) {
    Timer target;
    Timer poker;
    int pokes = 0;
    target.Interval = 40;
    target.OnTimer = [&] { PushQuit(); };
    poker.Interval = 3;
    poker.OnTimer = [&] {
        ++pokes;
        target.SetEnabled(true);
    };
    form.Add(target);
    form.Add(poker);
    target.SetEnabled(true);
    poker.SetEnabled(true);

    EXPECT_TRUE(RunUntilQuit(app, form, 3000)) << "target never fired; poked " << pokes << " times";
    EXPECT_GT(pokes, 0);
}

// Two one-shot timers hand over to each other, as a round's timers do. Each
// firing is compared with the moment just before its timer was enabled plus
// the interval, so a firing counted early really was early.
TEST_F(TimerTest, NoFiringIsEverEarly) {
    using Clock = std::chrono::steady_clock;
    constexpr int Firings = 200;
    std::array<Timer, 2> chain;
    std::array<Clock::time_point, 2> enabledAt{};
    int fired = 0;
    int early = 0;
    std::chrono::nanoseconds earliest = std::chrono::nanoseconds::max();

    auto enable = [&](std::size_t i) {
        enabledAt[i] = Clock::now();
        chain[i].SetEnabled(true);
    };
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i].Interval = 3;
        chain[i].OnTimer = [&, i] {
            const auto margin = Clock::now() - (enabledAt[i] + std::chrono::milliseconds(chain[i].Interval));
            earliest = std::min(earliest, std::chrono::duration_cast<std::chrono::nanoseconds>(margin));
            early += margin < Clock::duration::zero() ? 1 : 0;
            chain[i].SetEnabled(false);
            if (++fired == Firings) {
                PushQuit();
            } else {
                enable(1 - i);
            }
        };
        form.Add(chain[i]);
    }
    enable(0);

    ASSERT_TRUE(RunUntilQuit(app, form, 20000)) << "only " << fired << " firings";
    EXPECT_EQ(fired, Firings);
    EXPECT_EQ(early, 0) << "earliest firing " << earliest.count() << " ns from its deadline";
}

struct DisabledCase {
    const char* name;
    bool disableBeforeRun;
    bool disabledByEarlierTimer;
};

class DisabledTimer : public TimerTest, public ::testing::WithParamInterface<DisabledCase> {};

TEST_P(DisabledTimer, NeverFires) {
    Timer canceller;
    Timer victim;
    int fired = 0;
    victim.Interval = 10;
    victim.OnTimer = [&] { ++fired; };
    canceller.Interval = 10;
    canceller.OnTimer = [&] {
        canceller.SetEnabled(false);
        victim.SetEnabled(false);
    };
    form.Add(canceller);
    form.Add(victim);

    const DisabledCase& c = GetParam();
    if (c.disabledByEarlierTimer) {
        canceller.SetEnabled(true);  // started first: due no later than the victim
    }
    if (c.disableBeforeRun || c.disabledByEarlierTimer) {
        victim.SetEnabled(true);
    }
    if (c.disableBeforeRun) {
        victim.SetEnabled(false);
    }
    QuitAfter(100);

    ASSERT_TRUE(RunUntilQuit(app, form));
    EXPECT_EQ(fired, 0);
}

const DisabledCase disabledCases[] = {
    {"NeverEnabled", false, false},
    {"DisabledBeforeTheLoop", true, false},
    {"DisabledByATimerDueFirst", false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, DisabledTimer, ::testing::ValuesIn(disabledCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, TimerNotOnAFormNeverFires) {
    Timer loose;
    int fired = 0;
    loose.Interval = 5;
    loose.OnTimer = [&] { ++fired; };
    loose.SetEnabled(true);
    QuitAfter(60);

    ASSERT_TRUE(RunUntilQuit(app, form));
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, ClosingTheMainWindowEndsTheLoop) {
    Timer closer;
    closer.Interval = 10;
    closer.OnTimer = [&] {
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(form.Window());
        SDL_PushEvent(&close);
        closer.SetEnabled(false);
    };
    form.Add(closer);
    closer.SetEnabled(true);

    EXPECT_TRUE(RunUntilQuit(app, form));
    EXPECT_TRUE(app.Terminated());
}

}  // namespace
}  // namespace pellamo::toolkit::testing
