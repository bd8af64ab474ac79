// The buffer SDL's PipeWire driver gets, judged from the times between its
// first callbacks. The intervals are those measured with PipeWire 0.3.65, its
// graph at 48 kHz (or 44.1 kHz) in steps forced with clock.force-quantum.
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sound/GraphStep.h"

namespace pellamo::sound::testing {
namespace {

using Interval = CallbackCadence::Clock::duration;

std::vector<Interval> Milliseconds(std::initializer_list<double> values) {
    std::vector<Interval> intervals;
    // A fractional count does not convert to a clock's whole ticks by itself; the cast cuts off
    // less than one tick.
    for (const double value : values)
        intervals.push_back(std::chrono::duration_cast<Interval>(std::chrono::duration<double, std::milli>(value)));
    return intervals;
}

TEST(FramesForStep, CoversTheGraphsStepAndNoMore) {
    const struct {
        const char* label;
        std::vector<Interval> intervals;
        int bufferFrames;
        std::optional<int> frames;
        bool oneMayTell = true;  // false: the device has played a while
    } cases[] = {
        {"no interval yet", {}, 512, std::nullopt},
        {"the graph's own step of 512 at 48 kHz", Milliseconds({10.7}), 512, 512},
        {"a first callback early", Milliseconds({4.2}), 512, 512},
        {"one late wake-up does not yet tell", Milliseconds({18.2}), 512, std::nullopt},
        {"a late wake-up, then one early", Milliseconds({18.2, 3.2}), 512, 512},
        {"1024 at 48 kHz", Milliseconds({21.3, 21.4}), 512, 1024},
        {"1024 at 48 kHz, a callback early then on time", Milliseconds({16.7, 21.2}), 512, 1024},
        {"1024 at 44.1 kHz", Milliseconds({23.2, 23.3}), 512, 1024},
        {"2048 at 48 kHz", Milliseconds({42.8, 46.5}), 512, 2048},
        {"2048 at 48 kHz, a callback early", Milliseconds({37.3, 48.0}), 512, 2048},
        {"2048 at 44.1 kHz", Milliseconds({46.4, 46.4}), 512, 2048},
        {"8192 at 48 kHz", Milliseconds({170.7, 170.6}), 512, 8192},
        {"2048 at 48 kHz, told by one interval", Milliseconds({42.7}), 512, 2048},
        {"two long intervals that do not agree", Milliseconds({18.2, 30.1}), 512, std::nullopt},
        {"a stall longer than any step tells nothing", Milliseconds({900}), 512, std::nullopt},
        {"a stall, then the step", Milliseconds({900, 21.3, 21.4}), 512, 1024},
        {"a buffer grown before, the step still 1024", Milliseconds({21.3}), 1024, 1024},
        {"a buffer grown before, the step now 2048", Milliseconds({42.7, 42.6}), 1024, 2048},
        // PipeWire plays a buffer longer than the step over several steps.
        {"a buffer longer than the step", Milliseconds({42.7, 63.8}), 2048, 2048},
        {"later, one long interval is a stall until a second agrees", Milliseconds({42.7}), 512, std::nullopt, false},
        {"later, a stall, then the buffer's pace", Milliseconds({42.7, 11.2}), 512, 512, false},
        {"later, a headset's step of 2048", Milliseconds({42.7, 42.6}), 512, 2048, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FramesForStep(c.intervals, c.bufferFrames, c.oneMayTell), c.frames) << c.label;
    }
}

TEST(CallbackCadence, KeepsTheLatestCallbacksUntilRestarted) {
    CallbackCadence cadence;
    EXPECT_TRUE(cadence.IntervalsFrom(0).empty());
    for (int i = 0; i < 2 * CallbackCadence::Kept; ++i) cadence.Note();
    EXPECT_EQ(cadence.Count(), 2 * CallbackCadence::Kept);
    const std::vector<Interval> intervals = cadence.IntervalsFrom(0);
    EXPECT_EQ(intervals.size(), static_cast<std::size_t>(CallbackCadence::Kept - 1));
    for (const Interval interval : intervals) EXPECT_GE(interval.count(), 0);
    EXPECT_EQ(cadence.IntervalsFrom(cadence.Count() - 2).size(), 1u);
    EXPECT_TRUE(cadence.IntervalsFrom(cadence.Count() - 1).empty());
    cadence.Restart();
    EXPECT_TRUE(cadence.IntervalsFrom(0).empty());
}

// Callbacks noted at the pace of a graph whose step grows from what the
// buffer covers to four times that, as a headset taking over mid-round.
TEST(StepWatch, SeesAStepThatGrowsWhileTheDeviceIsOpen) {
    using namespace std::chrono_literals;
    CallbackCadence cadence;
    StepWatch watch;
    watch.Begin(512);
    EXPECT_FALSE(watch.Told());
    const auto noteEvery = [&cadence](std::chrono::milliseconds interval, int callbacks) {
        for (int i = 0; i < callbacks; ++i) {
            std::this_thread::sleep_for(interval);
            cadence.Note();
        }
    };
    // Well inside the buffer's 11.6 ms, however late the sleeps wake.
    noteEvery(4ms, 3);
    EXPECT_EQ(watch.Outgrown(cadence), std::nullopt);
    EXPECT_TRUE(watch.Told());
    noteEvery(46ms, 2);
    const std::optional<int> grown = watch.Outgrown(cadence);
    ASSERT_TRUE(grown.has_value());
    EXPECT_GE(*grown, 2048);
}
}  // namespace
}  // namespace pellamo::sound::testing
