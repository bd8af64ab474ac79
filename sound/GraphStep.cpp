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
    const int noted = count_.load(std::memory_order_relaxed);
    if (noted >= Kept) return;
    times_[static_cast<std::size_t>(noted)].store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    count_.store(noted + 1, std::memory_order_release);
}

std::vector<CallbackCadence::Clock::duration> CallbackCadence::Intervals() const {
    const int noted = count_.load(std::memory_order_acquire);
    std::vector<Clock::duration> intervals;
    for (int i = 1; i < noted; ++i) {
        const auto at = [this](int index) { return times_[static_cast<std::size_t>(index)].load(); };
        intervals.emplace_back(at(i) - at(i - 1));
    }
    return intervals;
}

std::optional<int> FramesForStep(const std::vector<CallbackCadence::Clock::duration>& intervals, int bufferFrames) {
    const Seconds buffer(double(bufferFrames) / MixerRate);
    std::optional<Seconds> lastLong;
    for (const auto interval : intervals) {
        const Seconds seconds(interval);
        if (seconds > LongestStep) {
            lastLong.reset();
            continue;
        }
        if (seconds <= StillInStep * buffer) return bufferFrames;
        if (seconds >= SurelyLonger * buffer) return std::max(bufferFrames, FramesCovering(seconds));
        if (lastLong && std::max(seconds, *lastLong) <= Alike * std::min(seconds, *lastLong))
            return std::max(bufferFrames, FramesCovering(std::min(seconds, *lastLong)));
        lastLong = seconds;
    }
    return std::nullopt;
}

}  // namespace pellamo::sound
