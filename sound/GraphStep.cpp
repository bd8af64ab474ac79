#include "sound/GraphStep.h"

#include <algorithm>

#include "sound/MixerFormat.h"

namespace pellamo::sound {
namespace {

using Seconds = std::chrono::duration<double>;

// A callback can come this much later than its buffer lasts and still be
// heard as keeping pace: PipeWire wakes the driver a little late now and then.
constexpr double StillInStep = 1.3;
// Longer than this, one interval alone tells the step: waiting for a second
// would keep a round's first sound waiting for the device too long. Shorter,
// two in a row must agree this closely, since a machine that holds a thread
// for a moment makes one long interval, not two alike.
constexpr double SurelyLonger = 3.0;
constexpr double Alike = 1.4;
// An interval longer than PipeWire's longest step was a stall, not a step.
constexpr Seconds LongestStep{StillInStep * PipeWireMostFrames / MixerRate};
// A step measured from one or two intervals may be this much short of the
// real one (a callback woken late, the next on time).
constexpr double MeasuredShortBy = 0.9;

// Buffers double from the least one, so that a step of a power of two at the
// graph's rate (48 kHz as well as the mixing rate's 44.1 kHz) is met by the
// next buffer up, and a step misjudged by a little still gets the same buffer.
int FramesCovering(Seconds step) {
    const double stepFrames = step.count() * MixerRate * MeasuredShortBy;
    int frames = PipeWireChunkFrames;
    while (frames < stepFrames && frames < PipeWireMostFrames) frames *= 2;
    return frames;
}

}  // namespace

void CallbackCadence::Restart() { count_.store(0); }

void CallbackCadence::Note() {
    const long noted = count_.load(std::memory_order_relaxed);
    times_[static_cast<std::size_t>(noted % Kept)].store(Clock::now().time_since_epoch().count(),
                                                         std::memory_order_relaxed);
    count_.store(noted + 1, std::memory_order_release);
}

std::vector<CallbackCadence::Clock::duration> CallbackCadence::IntervalsFrom(long first) const {
    for (;;) {
        const long noted = count_.load(std::memory_order_acquire);
        const long oldest = std::max(first, noted - Kept);
        std::vector<Clock::duration> intervals;
        const auto at = [this](long index) { return times_[static_cast<std::size_t>(index % Kept)].load(); };
        for (long i = oldest + 1; i < noted; ++i) intervals.emplace_back(at(i) - at(i - 1));
        // A callback meanwhile may have written over the oldest time read.
        if (count_.load(std::memory_order_acquire) - Kept <= oldest) return intervals;
    }
}

void StepWatch::Begin(int frames) {
    frames_ = frames;
    from_ = 0;
    told_ = false;
}

std::optional<int> StepWatch::Outgrown(const CallbackCadence& cadence) {
    const long noted = cadence.Count();
    const std::vector<CallbackCadence::Clock::duration> intervals = cadence.IntervalsFrom(from_);
    const std::optional<int> needed = FramesForStep(intervals, frames_, !told_);
    // Each verdict is made from callbacks after the last one: an old interval
    // must not speak for a step that changed since. Intervals that tell
    // nothing together (a stall) are dropped the same way.
    if (needed || intervals.size() + 1 >= CallbackCadence::Kept) from_ = std::max(from_, noted - 1);
    if (!needed) return std::nullopt;
    told_ = true;
    if (*needed <= frames_) return std::nullopt;
    return needed;
}

std::optional<int> FramesForStep(const std::vector<CallbackCadence::Clock::duration>& intervals, int bufferFrames,
                                 bool oneMayTell) {
    const Seconds buffer(double(bufferFrames) / MixerRate);
    std::optional<Seconds> lastLong;
    for (const auto interval : intervals) {
        const Seconds seconds(interval);
        if (seconds > LongestStep) {
            lastLong.reset();
            continue;
        }
        if (seconds <= StillInStep * buffer) return bufferFrames;
        if (oneMayTell && seconds >= SurelyLonger * buffer) return std::max(bufferFrames, FramesCovering(seconds));
        if (lastLong && std::max(seconds, *lastLong) <= Alike * std::min(seconds, *lastLong))
            return std::max(bufferFrames, FramesCovering(std::min(seconds, *lastLong)));
        lastLong = seconds;
    }
    return std::nullopt;
}

}  // namespace pellamo::sound
